// The "other program" of the dictation road test: one GTK window with a text field that has
// the keyboard focus. It prints its window id once shown and focused; each line on its standard
// input makes it print the field's text (line feeds as "\n"); it ends when the input closes.

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <string>

namespace {

GtkWidget* g_view = nullptr;

std::string field_text() {
  GtkTextBuffer* b = gtk_text_view_get_buffer(GTK_TEXT_VIEW(g_view));
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds(b, &start, &end);
  gchar* t = gtk_text_buffer_get_text(b, &start, &end, FALSE);
  std::string out;
  for (const char* p = t; *p; ++p) out += *p == '\n' ? std::string("\\n") : std::string(1, *p);
  g_free(t);
  return out;
}

gboolean on_input(GIOChannel* ch, GIOCondition, gpointer) {
  gchar* line = nullptr;
  if (g_io_channel_read_line(ch, &line, nullptr, nullptr, nullptr) != G_IO_STATUS_NORMAL) {
    gtk_main_quit();
    return FALSE;
  }
  g_free(line);
  const std::string t = field_text() + "\n";
  if (write(1, t.data(), t.size()) < 0) gtk_main_quit();
  return TRUE;
}

gboolean on_focus_in(GtkWidget* widget, GdkEvent*, gpointer) {
  static bool told = false;
  if (told) return FALSE;
  const std::string id = std::to_string(gdk_x11_window_get_xid(gtk_widget_get_window(gtk_widget_get_toplevel(widget)))) + "\n";
  told = write(1, id.data(), id.size()) == static_cast<ssize_t>(id.size());
  return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWidget* w = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(w), 400, 200);
  g_view = gtk_text_view_new();
  gtk_container_add(GTK_CONTAINER(w), g_view);
  g_signal_connect(g_view, "focus-in-event", G_CALLBACK(on_focus_in), nullptr);
  gtk_widget_show_all(w);
  gtk_window_present(GTK_WINDOW(w));
  gtk_widget_grab_focus(g_view);
  GIOChannel* in = g_io_channel_unix_new(0);
  g_io_add_watch(in, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP), on_input, nullptr);
  gtk_main();
  return 0;
}
