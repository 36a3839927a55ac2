#pragma once
// One web-view window of the host: its GTK window and web view, the operations the program
// asks of it (each run on the event loop), and the drag that follows the pointer. Internal to
// the GTK host.

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/json_writer.h"
#include "platform/linux/host/bridge_script.h"
#include "platform/linux/host/gtk_host_app.h"
#include "platform/linux/host/main_loop.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace lumora::host {

inline Err gone() { return Err{"Vinduet er lukket"}; }

class HostWindow : public Window, public std::enable_shared_from_this<HostWindow> {
 public:
  HostWindow(GtkHostApp& app, WebViewWindowSpec desc) : app_(app), spec_(std::move(desc)) {}

  std::string label() const override { return spec_.label; }

  Status show() override {
    return op([this] {
      gtk_widget_show(widget_);
      // Window managers may drop keep-above across hide and show.
      gtk_window_set_keep_above(gtk(), keep_above_);
      return ok_status();
    });
  }
  Status hide() override {
    return op([this] {
      gtk_widget_hide(widget_);
      return ok_status();
    });
  }
  Status unminimize() override {
    return op([this] {
      gtk_window_deiconify(gtk());
      return ok_status();
    });
  }
  Status set_focus() override {
    return op([this] {
      gtk_window_present_with_time(gtk(), GDK_CURRENT_TIME);
      return ok_status();
    });
  }
  // The move is the program's own rather than the window manager's: it follows the pointer
  // while the left button stays down and ends on its release (Escape puts the window back),
  // and it takes no keyboard grab, so keys typed meanwhile still reach the program that has
  // the focus. A button already released when the page's request arrives was a click.
  Status start_dragging() override;
  Status set_size(double width, double height) override {
    return op([=, this] {
      gtk_window_resize(gtk(), std::max(1, static_cast<int>(width + 0.5)), std::max(1, static_cast<int>(height + 0.5)));
      return ok_status();
    });
  }
  Status set_min_size(std::optional<Size> size) override {
    return op([=, this] {
      apply_min_size(size);
      return ok_status();
    });
  }
  Status set_position(double x, double y) override {
    return op([=, this] {
      gtk_window_move(gtk(), to_pixel(x), to_pixel(y));
      return ok_status();
    });
  }
  Status set_decorations(bool on) override {
    return op([=, this] {
      gtk_window_set_decorated(gtk(), on);
      return ok_status();
    });
  }
  // Drop shadows of undecorated windows are the compositor's on X11.
  Status set_shadow(bool) override { return ok_status(); }
  Status set_always_on_top(bool on) override {
    return op([=, this] {
      keep_above_ = on;
      gtk_window_set_keep_above(gtk(), on);
      return ok_status();
    });
  }

  Result<double> scale_factor() override {
    return query<double>([this] { return static_cast<double>(gtk_widget_get_scale_factor(widget_)); });
  }
  Result<Point> outer_position() override {
    return query<Point>([this] {
      const GdkRectangle r = frame();
      const double s = gtk_widget_get_scale_factor(widget_);
      return Point{r.x * s, r.y * s};
    });
  }
  Result<Size> outer_size() override {
    return query<Size>([this] {
      const GdkRectangle r = frame();
      const double s = gtk_widget_get_scale_factor(widget_);
      return Size{r.width * s, r.height * s};
    });
  }
  Result<Size> inner_size() override {
    return query<Size>([this] {
      gint w = 0, h = 0;
      gtk_window_get_size(gtk(), &w, &h);
      const double s = gtk_widget_get_scale_factor(widget_);
      return Size{w * s, h * s};
    });
  }
  Result<bool> is_visible() override {
    return query<bool>([this] { return static_cast<bool>(gtk_widget_get_visible(widget_)); });
  }
  Result<bool> is_minimized() override {
    return query<bool>([this] {
      GdkWindow* g = gtk_widget_get_window(widget_);
      return g && (gdk_window_get_state(g) & GDK_WINDOW_STATE_ICONIFIED) != 0;
    });
  }
  std::uint64_t native_handle() override;

  Status emit(std::string_view event, std::string payload_json) override {
    std::string detail = "[" + json_quote(event) + "," + json_quote(payload_json) + "]";
    return op([this, detail = std::move(detail)] {
      const std::string script = "window.__lumoraEmit && window.__lumoraEmit(" + json_quote(detail) + ")";
      webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), kBridgeWorld,
                                          nullptr, nullptr, nullptr, nullptr);
      return ok_status();
    });
  }

  // Builds the GTK window with its web view (on the event-loop thread).
  void build(WebKitWebContext* context, WebKitSettings* settings, WebKitWebView* related);
  WebKitWebView* view() const { return view_; }
  GtkWidget* widget() const { return widget_; }
  const WebViewWindowSpec& desc() const { return spec_; }
  GtkHostApp& app() { return app_; }
  bool destroyed() const { return widget_ == nullptr; }
  void forget_widget() {
    if (drag_timer_ != 0) g_source_remove(drag_timer_);
    drag_timer_ = 0;
    widget_ = nullptr;
    view_ = nullptr;
  }

 private:
  GtkWindow* gtk() const { return GTK_WINDOW(widget_); }

  // A coordinate as a pixel: saturated to what X11 positions hold, not-a-number as 0.
  static int to_pixel(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(v, -32768.0, 32767.0));
  }

  GdkDevice* pointer_device() const;
  // The pointer's screen position and button state.
  GdkModifierType pointer_state(GdkDevice* pointer, gint* x, gint* y) const;
  bool escape_down() const;
  static gboolean drag_tick(gpointer data);

  GdkRectangle frame() const {
    GdkRectangle r{0, 0, 0, 0};
    if (GdkWindow* g = gtk_widget_get_window(widget_)) {
      gdk_window_get_frame_extents(g, &r);
    } else {
      gtk_window_get_position(gtk(), &r.x, &r.y);
      gtk_window_get_size(gtk(), &r.width, &r.height);
    }
    return r;
  }

  void apply_min_size(std::optional<Size> size) {
    GdkGeometry geo{};
    if (size) {
      geo.min_width = static_cast<int>(size->width);
      geo.min_height = static_cast<int>(size->height);
      gtk_window_set_geometry_hints(gtk(), nullptr, &geo, GDK_HINT_MIN_SIZE);
    } else {
      gtk_window_set_geometry_hints(gtk(), nullptr, &geo, static_cast<GdkWindowHints>(0));
    }
  }

  template <class Fn>
  Status op(Fn fn);
  template <class T, class Fn>
  Result<T> query(Fn fn);

  GtkHostApp& app_;
  WebViewWindowSpec spec_;
  GtkWidget* widget_ = nullptr;
  WebKitWebView* view_ = nullptr;
  bool keep_above_ = false;
  guint drag_timer_ = 0;
  GdkPoint drag_pointer_{0, 0};
  GdkPoint drag_window_{0, 0};
};

template <class Fn>
Status HostWindow::op(Fn fn) {
  auto self = shared_from_this();
  return on_main(app_, [self, fn = std::move(fn)]() -> Status {
    if (self->destroyed()) return gone();
    return fn();
  });
}

template <class T, class Fn>
Result<T> HostWindow::query(Fn fn) {
  auto self = shared_from_this();
  return on_main(app_, [self, fn = std::move(fn)]() -> Result<T> {
    if (self->destroyed()) return gone();
    return fn();
  });
}

}  // namespace lumora::host
