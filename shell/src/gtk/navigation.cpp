/*
 * Decides where each navigation of the web view goes and where downloads are saved. The policy
 * handler classifies the target URI: the app's own pages load in the view, web links go to the
 * default browser, and documents from custom schemes are fetched on a worker, written to a private
 * file and opened from the main thread. Everything else is ignored. Downloads take a separate
 * path, from the context's signal to a free name in the user's download folder.
 */
#include "shell/navigation.h"

#include <fcntl.h>
#include <unistd.h>

#include <string_view>

#include "app.h"

namespace shell::gtk {
namespace {

std::vector<std::string> custom_schemes(const App& app) {
  std::vector<std::string> names;
  for (const auto& [name, handler] : app.runtime->schemes) names.push_back(name);
  return names;
}

void open_in_browser(const std::string& uri) { g_app_info_launch_default_for_uri(uri.c_str(), nullptr, nullptr); }

struct DocumentJob {
  App* app;
  std::string uri;
  std::string file;  // the private copy, set by the worker
};

// Fetches the document through its scheme, writes a private copy (0600) and opens it with the default
// application. The copy lives in a folder only the user can enter and is removed at exit.
void open_document(App& app, std::string uri) {
  GTask* task = g_task_new(
      nullptr, nullptr,
      [](GObject*, GAsyncResult* result, gpointer) {
        auto* job = static_cast<DocumentJob*>(g_task_get_task_data(G_TASK(result)));
        --job->app->pending_work;
        // A copy that is ready only as the app ends is removed with the folder, not opened.
        if (job->file.empty() || job->app->open_windows == 0) return;
        gchar* file_uri = g_filename_to_uri(job->file.c_str(), nullptr, nullptr);
        if (file_uri) g_app_info_launch_default_for_uri(file_uri, nullptr, nullptr);
        g_free(file_uri);
      },
      nullptr);
  ++app.pending_work;
  g_task_set_task_data(task, new DocumentJob{&app, std::move(uri), {}},
                       [](gpointer p) { delete static_cast<DocumentJob*>(p); });
  // The fetch runs the scheme's handler directly on this thread, so a slow one does not hold up
  // the window.
  g_task_run_in_thread(task, [](GTask*, gpointer, gpointer data, GCancellable*) {
    auto* job = static_cast<DocumentJob*>(data);
    const SchemeResponse response = fetch_custom(*job->app, job->uri);
    if (response.status != 200 || !job->app->documents) return;
    const auto path = unused_path(job->app->documents->path(), file_name_from_uri(job->uri));
    // unused_path only looks for a free name and reserves nothing. O_EXCL makes the open fail if
    // the name has been taken since, so an existing file or link is not written through.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return;
    std::size_t done = 0;
    bool ok = true;
    // write may take fewer bytes than asked, so the loop goes on from `done`. An empty body skips
    // the loop and leaves an empty file, which is still opened.
    while (done < response.body.size) {
      const ssize_t n = ::write(fd, response.body.data + done, response.body.size - done);
      if (n <= 0) {
        ok = false;
        break;
      }
      done += static_cast<std::size_t>(n);
    }
    // close comes first in the expression so that it runs even after a failed write; it can also
    // report a write error itself, and then the copy is deleted.
    ok = ::close(fd) == 0 && ok;
    if (ok) {
      job->file = path.string();
    } else {
      ::unlink(path.c_str());
    }
  });
  g_object_unref(task);
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data) {
  // FALSE leaves response decisions to WebKit's default handling. It must come before the cast
  // below, which fits only the navigation and new-window types.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* window = static_cast<Window*>(data);
  App& app = *window->app;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const bool new_window = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
  switch (classify_navigation(uri, custom_schemes(app))) {
    case NavigationKind::app:
      if (new_window) break;  // the app has one window
      webkit_policy_decision_use(decision);
      return TRUE;
    case NavigationKind::browser:
      // A script that redirects the current view without a user gesture launches nothing; the
      // navigation is simply dropped. A request for a new window passes without that test.
      if (webkit_navigation_action_is_user_gesture(action) || new_window) open_in_browser(uri);
      break;
    case NavigationKind::document:
      if (webkit_navigation_action_is_user_gesture(action) || new_window) open_document(app, uri);
      break;
    case NavigationKind::refused:
      break;
  }
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer) {
  const gchar* dir = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  // The special folder is null when the user has none configured; the fallback is then `Downloads`
  // in the home folder.
  std::filesystem::path folder = dir ? dir : std::filesystem::path(g_get_home_dir()) / "Downloads";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string name = safe_file_name(suggested ? suggested : "");
  const auto path = unused_path(folder, name);
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  // Covers the time between choosing the name and writing it: if a file appears there meanwhile,
  // the download fails instead of replacing it.
  webkit_download_set_allow_overwrite(download, FALSE);
  webkit_download_set_destination(download, uri);
  g_free(uri);
  return TRUE;
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer data) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), data);
}

}  // namespace

void install_navigation_policy(App&, Window& window) {
  g_signal_connect(window.view, "decide-policy", G_CALLBACK(on_decide_policy), &window);
}

void install_download_handler(App& app) {
  g_signal_connect(app.context, "download-started", G_CALLBACK(on_download_started), &app);
}

}  // namespace shell::gtk
