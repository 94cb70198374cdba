/*
 * Connects script in the web view to the app's commands. make_bridge builds a content manager
 * holding the injected script and a named message handler; each message then becomes a Call owned
 * by a GTask, which a worker fills with an answer and the main thread sends back. The Call is
 * handed from one thread to the next rather than used by both at once, so it has no lock. Messages
 * run independently, so replies can leave in another order than the messages came.
 */
#include "shell/bridge.h"

#include "app.h"
#include "shell/navigation.h"

namespace shell::gtk {
namespace {

struct Call {
  Window* window;
  std::string message;
  WebKitScriptMessageReply* reply;
  JSCContext* js;  // the context of the received value; replies are made in it, never in a new one
  std::string answer;
};

// Borrows the answer's bytes, so it must run while the Call is alive; the task frees its data only
// after the completion callback that calls this.
void send(const Call& call) {
  // The reply is one string the page parses: far cheaper than building JS values here.
  GBytes* bytes = g_bytes_new_static(call.answer.data(), call.answer.size());
  JSCValue* value = jsc_value_new_string_from_bytes(call.js, bytes);
  g_bytes_unref(bytes);
  webkit_script_message_reply_return_value(call.reply, value);
  g_object_unref(value);
}

bool from_app_origin(WebKitWebView* view) {
  const gchar* uri = webkit_web_view_get_uri(view);
  return uri && std::string_view(uri).starts_with(std::string(kAppOrigin) + "/");
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
  auto* window = static_cast<Window*>(data);
  gchar* text = jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr;
  auto* call = new Call{window, text ? text : "", webkit_script_message_reply_ref(reply),
                        JSC_CONTEXT(g_object_ref(jsc_value_get_context(value))), {}};
  g_free(text);

  // Commands run on a worker so that a long open never blocks the window; the reply is sent from here.
  GTask* task = g_task_new(
      nullptr, nullptr, [](GObject*, GAsyncResult* result, gpointer) {
        const auto& done = *static_cast<Call*>(g_task_get_task_data(G_TASK(result)));
        --done.window->app->pending_work;
        send(done);
      },
      nullptr);
  // Raised here and lowered in the completion callback, both on the main thread, because GTask
  // completes in the context that created it.
  ++window->app->pending_work;
  g_task_set_task_data(task, call, [](gpointer p) {
    auto* c = static_cast<Call*>(p);
    webkit_script_message_reply_unref(c->reply);
    g_object_unref(c->js);
    delete c;
  });
  if (!from_app_origin(window->view)) {
    // The refusal also goes through the task, so the page still gets a reply and the same callback
    // lowers the count.
    call->answer = encode_bridge_reply(Outcome::failure("the bridge is only available to the app's own page"));
    g_task_return_boolean(task, TRUE);
  } else {
    g_task_run_in_thread(task, [](GTask*, gpointer, gpointer task_data, GCancellable*) {
      auto* c = static_cast<Call*>(task_data);
      Runtime& runtime = *c->window->app->runtime;
      auto parsed = parse_bridge_message(c->message);
      c->answer = encode_bridge_reply(
          parsed ? runtime.commands->dispatch(*runtime.state, c->window->config.allowed_commands, parsed->command,
                                              parsed->args_json)
                 : Outcome::failure("malformed bridge message"));
    });
  }
  g_object_unref(task);
  return TRUE;
}

}  // namespace

WebKitUserContentManager* make_bridge(App&, Window& window) {
  WebKitUserContentManager* manager = webkit_user_content_manager_new();
  const std::string pattern = std::string(kAppOrigin) + "/*";
  const gchar* allow[] = {pattern.c_str(), nullptr};
  WebKitUserScript* script = webkit_user_script_new(std::string(bridge_script()).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
  const std::string name(kBridgeHandlerName);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, name.c_str(), nullptr);
  g_signal_connect(manager, ("script-message-with-reply-received::" + name).c_str(), G_CALLBACK(on_message), &window);
  return manager;
}

}  // namespace shell::gtk
