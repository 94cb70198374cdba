// What the Win32 window needs from the web view inside it. WebView2 implements it on Windows (see shell/README.md);
// the window side is built and tested without one.
#pragma once

#include <windows.h>

namespace shell::win32 {

class WebView {
 public:
  virtual ~WebView() = default;
  // The window's client area changed (created, resized, maximised): the view fills it.
  virtual void fill(const RECT& client) = 0;
  // The window is about to be destroyed: the view lets go of it first.
  virtual void close() = 0;
};

}  // namespace shell::win32
