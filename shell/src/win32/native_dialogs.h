// The dialog plugin's native dialogs on Windows: the common item dialogs for open and save, and a yes/no message
// box, each shown on the UI thread and owned by the main window.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "main_window.h"
#include "shell/dialogs.h"

namespace shell::win32 {

class NativeDialogs final : public Dialogs {
 public:
  explicit NativeDialogs(MainWindow& window) : window_(window) {}
  std::optional<std::string> pick_file(const std::vector<FileFilter>& filters) override;
  bool ask(const std::string& message, const std::string& title) override;
  std::optional<std::string> pick_save_path(const std::vector<FileFilter>& filters,
                                            const std::string& suggested_name) override;

 private:
  MainWindow& window_;
};

// The filters as the item dialogs take them: {name, "*.kivora;*.zip"}; filters with no extension are left out.
std::vector<std::pair<std::wstring, std::wstring>> dialog_filter_specs(const std::vector<FileFilter>& filters);

}  // namespace shell::win32
