// The command bridge: a page's call checked and handed to the program, and its answer sent
// back into the page that asked.

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/json_writer.h"
#include "platform/linux/host/gtk_host_app.h"
#include "platform/linux/host/host_window.h"

namespace lumora::host {

namespace {

// Answers one bridge call: [id, ok, json text], created in the message's own script context.
struct PendingReply {
  WebKitScriptMessageReply* reply;
  JSCContext* context;
  std::int64_t id;
};

void send_reply(const std::shared_ptr<PendingReply>& p, const Answer& answer) {
  const std::string detail =
      "[" + std::to_string(p->id) + "," + (answer.ok ? "true" : "false") + "," + json_quote(answer.json) + "]";
  JSCValue* v = jsc_value_new_string(p->context, detail.c_str());
  webkit_script_message_reply_return_value(p->reply, v);
  g_object_unref(v);
}

}  // namespace

void GtkHostApp::handle_call(HostWindow& w, JSCValue* value, WebKitScriptMessageReply* reply) {
  // Only the program's own page may call: the top frame must still show our origin.
  const char* page_uri = w.view() ? webkit_web_view_get_uri(w.view()) : nullptr;
  if (!page_uri || !is_app_origin_url(page_uri) || !jsc_value_is_string(value)) {
    webkit_script_message_reply_return_error_message(reply, "Kallet er ikke tillatt");
    return;
  }
  char* text = jsc_value_to_string(value);
  auto message = nlohmann::json::parse(text, nullptr, false);
  g_free(text);
  if (!message.is_array() || message.size() != 3 || !message[0].is_number_integer() || !message[1].is_string() ||
      !message[2].is_string()) {
    webkit_script_message_reply_return_error_message(reply, "Ugyldig kall");
    return;
  }
  auto pending = std::shared_ptr<PendingReply>(
      new PendingReply{webkit_script_message_reply_ref(reply),
                       JSC_CONTEXT(g_object_ref(jsc_value_get_context(value))), message[0].get<std::int64_t>()},
      [](PendingReply* p) {
        webkit_script_message_reply_unref(p->reply);
        g_object_unref(p->context);
        delete p;
      });

  Call call;
  call.name = message[1].get<std::string>();
  call.args_json = message[2].get<std::string>();
  call.window = w.shared_from_this();
  // Answers of asynchronous commands come from worker threads: WebKit is only touched on the
  // event-loop thread.
  call.respond = [this, pending](Answer answer) {
    run_on_main([pending, answer = std::move(answer)] { send_reply(pending, answer); });
  };
  if (!program_) {
    early_calls_.push_back(std::move(call));
    return;
  }
  dispatch(std::move(call));
}

void GtkHostApp::dispatch(Call call) {
  auto respond = call.respond;
  const std::string name = call.name;
  if (program_(call)) return;
  if (options_.extra_commands && options_.extra_commands(*this, call)) return;
  respond(Answer::failure(command_not_found_text(name)));
}

}  // namespace lumora::host
