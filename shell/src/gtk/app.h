// The running GTK application: one web context, its windows and what outlives a single request.
#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../documents_folder.h"
#include "../runtime.h"

namespace shell::gtk {

struct App;

struct Window {
  App* app = nullptr;
  WindowConfig config;
  GtkWidget* widget = nullptr;
  WebKitWebView* view = nullptr;
};

struct App {
  Runtime* runtime = nullptr;
  const AppConfig* config = nullptr;
  RunOptions options;
  WebKitWebContext* context = nullptr;
  std::vector<std::unique_ptr<Window>> windows;
  int open_windows = 0;
  // Tasks handed to worker threads that have not yet reported back on the main thread; they use the
  // app's state, so the app waits for them before it goes.
  int pending_work = 0;
  // Private copies of documents opened with other applications; removed when the loop ends.
  std::optional<DocumentsFolder> documents;
  // The sources that turn an end signal into closed windows; emptied once one has fired.
  std::vector<guint> end_signal_sources;
};

// Registers the app's own scheme (embedded page) and every custom scheme of the runtime on the context.
void register_schemes(App& app);

// Installs the bridge script and the reply-capable message handler for one window.
WebKitUserContentManager* make_bridge(App& app, Window& window);

// Keeps the view in the app's origin and sends links elsewhere; saves downloads without overwriting.
void install_navigation_policy(App& app, Window& window);
void install_download_handler(App& app);

// Closes every window when the process is asked to end (SIGTERM, SIGINT, SIGHUP), so the app ends as a
// closed window ends it; a second such signal ends it at once.
void end_on_signals(App& app);

// After the loop: lets web storage written just before the end reach the network process (at most 2 s).
void settle_web_storage(App& app);

// After the loop: lets the work still on worker threads report back, for at most a few seconds; true when
// none is left.
bool finish_pending_work(App& app);

// Closes every window, which ends the loop.
void close_all_windows(App& app);

// Answers a custom-scheme request off the UI thread, for navigation to documents.
SchemeResponse fetch_custom(App& app, std::string_view uri);

}  // namespace shell::gtk
