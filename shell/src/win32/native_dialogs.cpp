#include "native_dialogs.h"

#include <shobjidl.h>

#include "shell/platform/wide.h"

namespace shell::win32 {
namespace {

// Releases a COM interface on every path.
template <class T>
class Com {
 public:
  Com() = default;
  ~Com() {
    if (pointer_) pointer_->Release();
  }
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  T** put() { return &pointer_; }
  T* operator->() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

 private:
  T* pointer_ = nullptr;
};

// COM for the dialogs, in the apartment the UI thread already has, or a new single-threaded one.
class ComScope {
 public:
  ComScope() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  ~ComScope() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  HRESULT result_;
};

void set_filters(IFileDialog& dialog, const std::vector<FileFilter>& filters) {
  const auto specs = dialog_filter_specs(filters);
  if (specs.empty()) return;
  std::vector<COMDLG_FILTERSPEC> table;
  for (const auto& [name, pattern] : specs) table.push_back({name.c_str(), pattern.c_str()});
  dialog.SetFileTypes(static_cast<UINT>(table.size()), table.data());
}

// Shows the dialog owned by `owner` and gives the chosen file system path, or nullopt when cancelled.
std::optional<std::string> show(IFileDialog& dialog, HWND owner) {
  if (FAILED(dialog.Show(owner))) return std::nullopt;  // cancelled gives HRESULT_FROM_WIN32(ERROR_CANCELLED)
  Com<IShellItem> item;
  if (FAILED(dialog.GetResult(item.put())) || !item) return std::nullopt;
  wchar_t* path = nullptr;
  if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) || !path) return std::nullopt;
  std::string picked = platform::narrow(path);
  CoTaskMemFree(path);
  return picked;
}

}  // namespace

std::vector<std::pair<std::wstring, std::wstring>> dialog_filter_specs(const std::vector<FileFilter>& filters) {
  std::vector<std::pair<std::wstring, std::wstring>> specs;
  for (const auto& filter : filters) {
    std::wstring pattern;
    for (const auto& extension : filter.extensions) {
      if (!pattern.empty()) pattern += L';';
      pattern += L"*." + platform::widen(extension);
    }
    if (!pattern.empty()) specs.emplace_back(platform::widen(filter.name), std::move(pattern));
  }
  return specs;
}

std::optional<std::string> NativeDialogs::pick_file(const std::vector<FileFilter>& filters) {
  std::optional<std::string> picked;
  window_.run_on_ui([&] {
    ComScope com;
    Com<IFileOpenDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(dialog.put())))) {
      return;
    }
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    dialog->SetOptions(options | FOS_FORCEFILESYSTEM | FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST);
    set_filters(*dialog.operator->(), filters);
    picked = show(*dialog.operator->(), window_.handle());
  });
  return picked;
}

std::optional<std::string> NativeDialogs::pick_save_path(const std::vector<FileFilter>& filters,
                                                         const std::string& suggested_name) {
  std::optional<std::string> chosen;
  window_.run_on_ui([&] {
    ComScope com;
    Com<IFileSaveDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(dialog.put())))) {
      return;
    }
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    // The dialog itself asks before replacing a file that exists.
    dialog->SetOptions(options | FOS_FORCEFILESYSTEM | FOS_OVERWRITEPROMPT | FOS_PATHMUSTEXIST);
    if (!suggested_name.empty()) dialog->SetFileName(platform::widen(suggested_name).c_str());
    set_filters(*dialog.operator->(), filters);
    chosen = show(*dialog.operator->(), window_.handle());
  });
  return chosen;
}

bool NativeDialogs::ask(const std::string& message, const std::string& title) {
  bool yes = false;
  window_.run_on_ui([&] {
    yes = MessageBoxW(window_.handle(), platform::widen(message).c_str(), platform::widen(title).c_str(),
                      MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
  });
  return yes;
}

}  // namespace shell::win32
