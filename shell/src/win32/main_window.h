// A top-level Win32 window made from a WindowConfig, holding the web view, and the UI thread's message loop.
// Workers run code on the UI thread through run_on_ui (dialogs must be shown there, owned by the window).
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "shell/config.h"
#include "web_view.h"

namespace shell::win32 {

class MainWindow {
 public:
  // Creates the window on the calling thread, which becomes its UI thread; nullptr when Windows refuses.
  static std::unique_ptr<MainWindow> create(const WindowConfig& config);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  HWND handle() const { return window_; }
  // The view fills the client area from now on, and is closed before the window goes.
  void attach(std::shared_ptr<WebView> view);
  // Shows the window in front (a second instance handed a file to this one).
  void bring_to_front();
  // Runs `task` on the UI thread and returns when it has run. Callable from any thread; on the UI thread it runs
  // at once.
  void run_on_ui(const std::function<void()>& task);

  // Runs the UI thread's message loop until the window is destroyed.
  void run_loop();

 private:
  explicit MainWindow(WindowConfig config) : config_(std::move(config)) {}
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  WindowConfig config_;
  HWND window_ = nullptr;
  DWORD ui_thread_ = 0;
  std::shared_ptr<WebView> view_;
};

// The window styles a configuration asks for: {style, extended style}.
std::pair<DWORD, DWORD> window_styles(const WindowConfig& config);

}  // namespace shell::win32
