#include <glib-unix.h>
#include <gtk/gtk.h>

#include <csignal>

#include "app.h"

namespace shell::gtk {
namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

gboolean on_end_signal(gpointer data) {
  auto* app = static_cast<App*>(data);
  // From now on these signals take their default action, so a second one ends the app at once even if
  // the clean end is stuck.
  GSource* self = g_main_current_source();
  for (guint id : app->end_signal_sources) {
    if (!self || id != g_source_get_id(self)) g_source_remove(id);
  }
  app->end_signal_sources.clear();
  for (int signal : kEndSignals) std::signal(signal, SIG_DFL);
  close_all_windows(*app);
  return G_SOURCE_REMOVE;
}

}  // namespace

void end_on_signals(App& app) {
  for (int signal : kEndSignals) app.end_signal_sources.push_back(g_unix_signal_add(signal, on_end_signal, &app));
}

void close_all_windows(App& app) {
  for (auto& window : app.windows) {
    if (window->widget) gtk_widget_destroy(window->widget);
  }
}

}  // namespace shell::gtk
