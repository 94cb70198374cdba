#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app.h"
#include "dialogs.h"
#include "painting.h"
#include "shell/navigation.h"
#include "shell/plugins.h"

namespace shell {
namespace gtk {
namespace {

WebKitWebContext* make_context(const std::filesystem::path& data_dir) {
  // Web storage lives in a persistent folder beside the app's files, so it survives restarts.
  const std::string data = (data_dir / "webview").string();
  const std::string cache = (data_dir / "webview-cache").string();
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new("base-data-directory", data.c_str(),
                                                                      "base-cache-directory", cache.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  g_object_unref(manager);
  return context;
}

void apply_window_config(GtkWindow* window, const WindowConfig& config) {
  gtk_window_set_title(window, config.title.c_str());
  gtk_window_set_default_size(window, config.width, config.height);
  gtk_window_set_position(window, config.center ? GTK_WIN_POS_CENTER : GTK_WIN_POS_NONE);
  gtk_window_set_resizable(window, config.resizable);
  gtk_window_set_deletable(window, config.closable);
  gtk_window_set_decorated(window, config.decorations);
  gtk_window_set_keep_above(window, config.always_on_top);
  gtk_window_set_keep_below(window, config.always_on_bottom);
  gtk_window_set_skip_taskbar_hint(window, config.skip_taskbar);
  gtk_window_set_accept_focus(window, TRUE);
  gtk_window_set_focus_on_map(window, config.focus);
  if (!config.minimizable || !config.maximizable) gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DIALOG);
  if (config.transparent) {
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(gtk_widget_get_screen(GTK_WIDGET(window)))) {
      gtk_widget_set_visual(GTK_WIDGET(window), visual);
      gtk_widget_set_app_paintable(GTK_WIDGET(window), TRUE);
    }
  }
  if (config.maximized) gtk_window_maximize(window);
  if (config.fullscreen) gtk_window_fullscreen(window);
}

void on_window_destroyed(GtkWidget*, gpointer data) {
  auto* window = static_cast<Window*>(data);
  window->widget = nullptr;
  window->view = nullptr;
  if (--window->app->open_windows == 0) gtk_main_quit();
}

// A page (or a WebDriver session) asked to close the view: closing it closes its window.
void on_view_close(WebKitWebView*, gpointer data) {
  auto* window = static_cast<Window*>(data);
  if (window->widget) gtk_widget_destroy(window->widget);
}

// Links that would open a new view are decided by the navigation policy; no view is ever created here.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

void create_window(App& app, Window& window) {
  WebKitUserContentManager* content = make_bridge(app, window);
  window.view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", app.context, "user-content-manager",
                                             content, "is-controlled-by-automation", app.options.automation, nullptr));
  g_object_unref(content);
  // The page fetches custom-scheme resources (media) from its own origin.
  std::vector<std::string> patterns;
  for (const auto& [scheme, handler] : app.runtime->schemes) patterns.push_back(scheme + "://*/*");
  std::vector<const gchar*> list;
  for (const auto& p : patterns) list.push_back(p.c_str());
  list.push_back(nullptr);
  webkit_web_view_set_cors_allowlist(window.view, list.data());
  install_navigation_policy(app, window);
  g_signal_connect(window.view, "close", G_CALLBACK(on_view_close), &window);
  g_signal_connect(window.view, "create", G_CALLBACK(on_create), &window);

  window.widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  apply_window_config(GTK_WINDOW(window.widget), window.config);
  gtk_container_add(GTK_CONTAINER(window.widget), GTK_WIDGET(window.view));
  g_signal_connect(window.widget, "destroy", G_CALLBACK(on_window_destroyed), &window);
  ++app.open_windows;

  webkit_web_view_load_uri(window.view, (std::string(kAppOrigin) + "/" + window.config.url).c_str());
  if (window.config.visible) {
    gtk_widget_show_all(window.widget);
    if (window.config.focus) gtk_window_present(GTK_WINDOW(window.widget));
  }
}

// WebDriver drives the real main window (with its page already loaded), never a blank extra view.
WebKitWebView* on_automation_create_view(WebKitAutomationSession*, gpointer data) {
  auto* app = static_cast<App*>(data);
  for (auto& window : app->windows) {
    if (window->view) return window->view;
  }
  return nullptr;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto* app = static_cast<App*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, app->config->identity.product_name.c_str());
  unsigned major = 0, minor = 0, micro = 0;
  std::sscanf(app->config->identity.version.c_str(), "%u.%u.%u", &major, &minor, &micro);
  webkit_application_info_set_version(info, static_cast<guint64>(major), static_cast<guint64>(minor),
                                      static_cast<guint64>(micro));
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_view), app);
}

// Runs the main loop until `done` holds or `longest` microseconds have passed.
template <typename Done>
void iterate_until(Done done, gint64 longest) {
  const gint64 deadline = g_get_monotonic_time() + longest;
  // Wakes the loop now and then, so the deadline is seen even when nothing else happens.
  const guint tick = g_timeout_add(50, [](gpointer) { return gboolean(G_SOURCE_CONTINUE); }, nullptr);
  while (!done() && g_get_monotonic_time() < deadline) g_main_context_iteration(nullptr, TRUE);
  g_source_remove(tick);
}

}  // namespace

// Web storage written just before the end may still be on its way from the page's process to the network
// process. A round trip to the network process through that same storage puts our request behind those writes,
// and the network process saves what it holds when the app goes.
void settle_web_storage(App& app) {
  constexpr gint64 kLongest = 2 * G_USEC_PER_SEC;
  WebKitWebsiteDataManager* manager = webkit_web_context_get_website_data_manager(app.context);
  // Shared with the callback, which may come after the wait has given up.
  auto* settled = new std::shared_ptr<bool>(std::make_shared<bool>(false));
  const std::shared_ptr<bool> seen = *settled;
  webkit_website_data_manager_fetch(
      manager, WEBKIT_WEBSITE_DATA_LOCAL_STORAGE, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* flag = static_cast<std::shared_ptr<bool>*>(data);
        GList* records = webkit_website_data_manager_fetch_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, nullptr);
        g_list_free_full(records, reinterpret_cast<GDestroyNotify>(webkit_website_data_unref));
        **flag = true;
        delete flag;
      },
      settled);
  iterate_until([&] { return *seen; }, kLongest);
}

bool finish_pending_work(App& app) {
  constexpr gint64 kLongest = 5 * G_USEC_PER_SEC;
  iterate_until([&] { return app.pending_work == 0; }, kLongest);
  return app.pending_work == 0;
}

}  // namespace gtk

std::optional<std::string> run_backend(Runtime& runtime, const AppConfig& config, const RunOptions& options) {
  g_set_prgname(config.identity.identifier.c_str());
  g_set_application_name(config.identity.product_name.c_str());
  gtk::choose_painting();
  if (!gtk_init_check(nullptr, nullptr)) return "failed to initialize GTK: cannot open display";
  gtk_window_set_default_icon_name(config.identity.identifier.c_str());

  gtk::App app;
  app.runtime = &runtime;
  app.config = &config;
  app.options = options;
  const auto data_dir = runtime.state->get<AppPaths>()->local_data_dir;
  app.context = gtk::make_context(data_dir);
  // Decrypted documents go where they cannot outlive the user's login; folders of crashed runs go first.
  const auto documents_base = private_documents_base(std::getenv("XDG_RUNTIME_DIR"), g_get_tmp_dir());
  remove_abandoned_documents(documents_base);
  if (auto folder = DocumentsFolder::create(documents_base)) app.documents.emplace(std::move(*folder));
  gtk::register_schemes(app);
  gtk::install_download_handler(app);
  if (options.automation) {
    webkit_web_context_set_automation_allowed(app.context, TRUE);
    g_signal_connect(app.context, "automation-started", G_CALLBACK(gtk::on_automation_started), &app);
  }

  for (const auto& window_config : config.windows) {
    auto window = std::make_unique<gtk::Window>();
    window->app = &app;
    window->config = window_config;
    app.windows.push_back(std::move(window));
  }
  if (app.windows.empty()) return "the configuration has no window";

  std::shared_ptr<Dialogs> dialogs;
  if (options.automation) {
    dialogs = std::make_shared<ScriptedDialogs>(options.scripted_open_file, options.scripted_ask,
                                                 options.scripted_save_file);
  }
  for (auto& window : app.windows) gtk::create_window(app, *window);
  if (!dialogs) dialogs = std::make_shared<gtk::NativeDialogs>(GTK_WINDOW(app.windows.front()->widget));
  runtime.state->manage<Dialogs>(dialogs);

  gtk::end_on_signals(app);
  gtk_main();

  for (guint id : app.end_signal_sources) g_source_remove(id);
  gtk::settle_web_storage(app);
  const bool finished = gtk::finish_pending_work(app);
  app.documents.reset();
  // Workers that never reported back still use the app's state: end without destroying it under them.
  if (!finished) std::_Exit(0);
  g_object_unref(app.context);
  return std::nullopt;
}

}  // namespace shell
