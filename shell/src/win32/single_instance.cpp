#include "single_instance.h"

#include "shell/platform/wide.h"

namespace shell::win32 {
namespace {

std::wstring receiver_class(const std::string& app_id) { return platform::widen(app_id) + L".instance"; }

// Sends the file to the first instance's receiver; false when there is none to answer.
bool hand_over(const std::wstring& class_name, const std::string& file) {
  const HWND receiver = FindWindowExW(HWND_MESSAGE, nullptr, class_name.c_str(), nullptr);
  if (!receiver) return false;
  DWORD first_process = 0;
  GetWindowThreadProcessId(receiver, &first_process);
  // The first instance may bring its window to the front: the user just started us, so the focus is ours to give.
  AllowSetForegroundWindow(first_process);
  COPYDATASTRUCT data{kHandedFile, static_cast<DWORD>(file.size()), const_cast<char*>(file.data())};
  DWORD_PTR answer = 0;
  // A hung first instance must not hang this start too.
  const LRESULT sent = SendMessageTimeoutW(receiver, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                           SMTO_ABORTIFHUNG, 10000, &answer);
  return sent != 0 && answer == TRUE;
}

}  // namespace

std::unique_ptr<SingleInstance> SingleInstance::claim(const std::string& app_id, const std::string& file,
                                                      FileHandler on_file, Role& role) {
  std::unique_ptr<SingleInstance> instance(new SingleInstance());
  instance->class_name_ = receiver_class(app_id);
  instance->mutex_ = CreateMutexW(nullptr, FALSE, (L"Local\\" + platform::widen(app_id)).c_str());
  if (instance->mutex_ && GetLastError() == ERROR_ALREADY_EXISTS && hand_over(instance->class_name_, file)) {
    role = Role::handed_over;
    return nullptr;
  }
  role = Role::first;
  instance->on_file_ = std::move(on_file);
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = &SingleInstance::procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = instance->class_name_.c_str();
  RegisterClassExW(&window_class);
  instance->receiver_ = CreateWindowExW(0, instance->class_name_.c_str(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
  if (instance->receiver_) {
    SetWindowLongPtrW(instance->receiver_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(instance.get()));
  }
  return instance;
}

SingleInstance::~SingleInstance() {
  if (receiver_) DestroyWindow(receiver_);
  UnregisterClassW(class_name_.c_str(), GetModuleHandleW(nullptr));
  if (mutex_) CloseHandle(mutex_);
}

LRESULT CALLBACK SingleInstance::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<SingleInstance*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self && message == WM_COPYDATA) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
    if (data->dwData != kHandedFile) return FALSE;
    const std::string file(static_cast<const char*>(data->lpData), data->cbData);
    if (self->on_file_) self->on_file_(file);
    return TRUE;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace shell::win32
