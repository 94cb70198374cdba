#include "main_window.h"

#include "shell/platform/wide.h"

namespace shell::win32 {
namespace {

constexpr wchar_t kClassName[] = L"KivoraShellMainWindow";
// lparam: the std::function to run; sent, so the sender waits until it has run.
constexpr UINT kRunTask = WM_APP + 1;

bool register_class() {
  static const bool registered = [] {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = DefWindowProcW;  // replaced per window once its object is known
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    window_class.lpszClassName = kClassName;
    return RegisterClassExW(&window_class) != 0;
  }();
  return registered;
}

}  // namespace

std::pair<DWORD, DWORD> window_styles(const WindowConfig& config) {
  DWORD style = WS_OVERLAPPEDWINDOW;
  if (!config.decorations) style = WS_POPUP;
  if (!config.resizable) style &= ~static_cast<DWORD>(WS_THICKFRAME);
  if (!config.maximizable) style &= ~static_cast<DWORD>(WS_MAXIMIZEBOX);
  if (!config.minimizable) style &= ~static_cast<DWORD>(WS_MINIMIZEBOX);
  DWORD extended = 0;
  if (config.always_on_top) extended |= WS_EX_TOPMOST;
  if (config.skip_taskbar) extended |= WS_EX_TOOLWINDOW;
  if (config.transparent) extended |= WS_EX_LAYERED;
  return {style, extended};
}

std::unique_ptr<MainWindow> MainWindow::create(const WindowConfig& config) {
  if (!register_class()) return nullptr;
  std::unique_ptr<MainWindow> window(new MainWindow(config));
  const auto [style, extended] = window_styles(config);
  // The configured size is the client area's, as in the GTK backend; the frame comes on top.
  RECT frame{0, 0, config.width, config.height};
  AdjustWindowRectEx(&frame, style, FALSE, extended);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  int x = CW_USEDEFAULT;
  int y = CW_USEDEFAULT;
  if (config.center) {
    x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  }
  window->ui_thread_ = GetCurrentThreadId();
  window->window_ = CreateWindowExW(extended, kClassName, platform::widen(config.title).c_str(), style, x, y, width,
                                    height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!window->window_) return nullptr;
  SetWindowLongPtrW(window->window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window.get()));
  SetWindowLongPtrW(window->window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MainWindow::procedure));
  if (!config.closable) {
    EnableMenuItem(GetSystemMenu(window->window_, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
  }
  if (config.visible) {
    ShowWindow(window->window_, config.maximized ? SW_SHOWMAXIMIZED : (config.focus ? SW_SHOW : SW_SHOWNOACTIVATE));
    if (config.focus) SetForegroundWindow(window->window_);
  }
  return window;
}

MainWindow::~MainWindow() {
  if (window_) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

void MainWindow::attach(std::shared_ptr<WebView> view) {
  view_ = std::move(view);
  RECT client{};
  GetClientRect(window_, &client);
  if (view_) view_->fill(client);
}

void MainWindow::bring_to_front() {
  if (IsIconic(window_)) ShowWindow(window_, SW_RESTORE);
  SetForegroundWindow(window_);
}

void MainWindow::run_on_ui(const std::function<void()>& task) {
  if (GetCurrentThreadId() == ui_thread_) {
    task();
    return;
  }
  SendMessageW(window_, kRunTask, 0, reinterpret_cast<LPARAM>(&task));
}

void MainWindow::run_loop() {
  MSG message;
  while (window_ && GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

LRESULT CALLBACK MainWindow::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wparam, lparam);
  return self->handle_message(window, message, wparam, lparam);
}

LRESULT MainWindow::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case kRunTask:
      (*reinterpret_cast<const std::function<void()>*>(lparam))();
      return 0;
    case WM_SIZE:
      if (view_ && wparam != SIZE_MINIMIZED) {
        RECT client{};
        GetClientRect(window, &client);
        view_->fill(client);
      }
      return 0;
    case WM_CLOSE:
      if (!config_.closable) return 0;
      break;
    case WM_DESTROY:
      if (view_) view_->close();
      view_.reset();
      window_ = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace shell::win32
