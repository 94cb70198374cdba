/*
 * Shows modal file choosers and yes/no questions for worker threads, which block until the user
 * has answered. Each public method wraps its GTK calls in a lambda and hands it to on_ui_thread,
 * which carries the result back through a promise. The lambdas capture the arguments by reference,
 * which holds because the caller's frame stays in place during the wait.
 */
#include "dialogs.h"

#include <functional>
#include <future>

namespace shell::gtk {
namespace {

// Runs `fn` on the main context and waits for it; the caller is a worker thread.
template <class T>
T on_ui_thread(std::function<T()> fn) {
  // Lives on the waiting thread's stack: the main context gets only its address, so this function
  // must not return before the promise is set.
  struct Call {
    std::function<T()> fn;
    std::promise<T> done;
  } call{std::move(fn), {}};
  auto result = call.done.get_future();
  g_main_context_invoke(
      nullptr,
      [](gpointer data) -> gboolean {
        auto* c = static_cast<Call*>(data);
        c->done.set_value(c->fn());
        return G_SOURCE_REMOVE;
      },
      &call);
  return result.get();
}

void add_filters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
  for (const auto& filter : filters) {
    GtkFileFilter* gtk_filter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
    for (const auto& ext : filter.extensions) {
      // Extensions come without a dot: `png` becomes the pattern `*.png`.
      gtk_file_filter_add_pattern(gtk_filter, ("*." + ext).c_str());
    }
    gtk_file_chooser_add_filter(chooser, gtk_filter);  // takes the floating reference
  }
}

// Runs the chooser and gives the chosen path, or nullopt when cancelled; the chooser is released.
std::optional<std::string> run_chooser(GtkFileChooserNative* chooser) {
  std::optional<std::string> picked;
  // Runs a nested main loop, so other events and callbacks are still handled while the chooser is
  // open.
  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
    // Null when the choice has no local path; the caller then sees nullopt, just as for a cancel.
    if (gchar* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser))) {
      picked = path;
      g_free(path);
    }
  }
  g_object_unref(chooser);
  return picked;
}

}  // namespace

std::optional<std::string> NativeDialogs::pick_file(const std::vector<FileFilter>& filters) {
  return on_ui_thread<std::optional<std::string>>([this, &filters]() -> std::optional<std::string> {
    GtkFileChooserNative* chooser =
        gtk_file_chooser_native_new(nullptr, parent_, GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
    gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(chooser), FALSE);
    add_filters(GTK_FILE_CHOOSER(chooser), filters);
    return run_chooser(chooser);
  });
}

std::optional<std::string> NativeDialogs::pick_save_path(const std::vector<FileFilter>& filters,
                                                         const std::string& suggested_name) {
  return on_ui_thread<std::optional<std::string>>([this, &filters, &suggested_name]() -> std::optional<std::string> {
    GtkFileChooserNative* chooser =
        gtk_file_chooser_native_new(nullptr, parent_, GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
    // GTK asks the user before it accepts a name that exists; the path is only returned, and no
    // file is created here.
    gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(chooser), TRUE);
    if (!suggested_name.empty()) gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), suggested_name.c_str());
    add_filters(GTK_FILE_CHOOSER(chooser), filters);
    return run_chooser(chooser);
  });
}

bool NativeDialogs::ask(const std::string& message, const std::string& title) {
  return on_ui_thread<bool>([this, &message, &title] {
    // The message is passed as an argument to `%s`, so a percent sign in it is shown as text and
    // not read as a format directive.
    GtkWidget* dialog = gtk_message_dialog_new(parent_, GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION, GTK_BUTTONS_YES_NO, "%s",
                                               message.c_str());
    if (!title.empty()) gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
    // Closing the dialog without a choice gives another response code and so counts as no.
    const bool yes = gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_YES;
    gtk_widget_destroy(dialog);
    return yes;
  });
}

}  // namespace shell::gtk
