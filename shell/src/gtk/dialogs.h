// Native GTK dialogs for the dialog plugin, shown on the UI thread for callers on worker threads.
#pragma once

#include <gtk/gtk.h>

#include "shell/dialogs.h"

namespace shell::gtk {

class NativeDialogs final : public Dialogs {
 public:
  // `parent` is the window the dialogs are modal to; it outlives the dialogs.
  explicit NativeDialogs(GtkWindow* parent) : parent_(parent) {}
  std::optional<std::string> pick_file(const std::vector<FileFilter>& filters) override;
  bool ask(const std::string& message, const std::string& title) override;
  std::optional<std::string> pick_save_path(const std::vector<FileFilter>& filters,
                                            const std::string& suggested_name) override;

 private:
  GtkWindow* parent_;
};

}  // namespace shell::gtk
