// The Win32 window side under a real (wine's) window manager: the main window, its UI thread, the single instance
// across processes and the dialogs' filters. The web view cannot run here; a recording stand-in takes its place.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "main_window.h"
#include "native_dialogs.h"
#include "shell/platform/wide.h"
#include "single_instance.h"

namespace {

using shell::win32::MainWindow;
using shell::win32::SingleInstance;

class RecordingView final : public shell::win32::WebView {
 public:
  void fill(const RECT& client) override { fills.push_back(client); }
  void close() override { closed = true; }
  std::vector<RECT> fills;
  bool closed = false;
};

shell::WindowConfig config_for(const std::string& title) {
  shell::WindowConfig config;
  config.label = "main";
  config.title = title;
  config.width = 640;
  config.height = 480;
  return config;
}

std::wstring title_of(HWND window) {
  std::wstring title(256, L'\0');
  title.resize(static_cast<std::size_t>(GetWindowTextW(window, title.data(), 256)));
  return title;
}

TEST(MainWindow, IsMadeFromTheConfiguration) {
  auto config = config_for("KivoraChat \xC3\xB1 \xF0\x9F\x98\x80");
  config.resizable = false;
  config.always_on_top = true;
  const auto window = MainWindow::create(config);
  ASSERT_TRUE(window);
  EXPECT_EQ(title_of(window->handle()), L"KivoraChat \u00f1 \U0001F600");
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window->handle(), GWL_STYLE));
  const auto extended = static_cast<DWORD>(GetWindowLongPtrW(window->handle(), GWL_EXSTYLE));
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_TRUE(style & WS_MAXIMIZEBOX);
  EXPECT_TRUE(extended & WS_EX_TOPMOST);
  RECT client{};
  GetClientRect(window->handle(), &client);
  EXPECT_EQ(client.right - client.left, 640);
  EXPECT_EQ(client.bottom - client.top, 480);
}

TEST(MainWindow, TheViewFillsTheClientAreaAndIsClosedFirst) {
  const auto window = MainWindow::create(config_for("KivoraChat"));
  ASSERT_TRUE(window);
  auto view = std::make_shared<RecordingView>();
  window->attach(view);
  ASSERT_EQ(view->fills.size(), 1u);
  EXPECT_EQ(view->fills.back().right, 640);
  SetWindowPos(window->handle(), nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER);
  RECT client{};
  GetClientRect(window->handle(), &client);
  ASSERT_GE(view->fills.size(), 2u);
  EXPECT_EQ(view->fills.back().right, client.right);
  EXPECT_EQ(view->fills.back().bottom, client.bottom);
  // Closing the window ends the loop, after the view let go.
  PostMessageW(window->handle(), WM_CLOSE, 0, 0);
  window->run_loop();
  EXPECT_TRUE(view->closed);
  EXPECT_FALSE(IsWindow(window->handle()));
}

TEST(MainWindow, AWindowThatMayNotCloseStaysOpen) {
  auto config = config_for("KivoraChat");
  config.closable = false;
  const auto window = MainWindow::create(config);
  ASSERT_TRUE(window);
  SendMessageW(window->handle(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(window->handle()));
}

TEST(MainWindow, WorkersRunTasksOnTheUiThread) {
  const auto window = MainWindow::create(config_for("KivoraChat"));
  ASSERT_TRUE(window);
  const DWORD ui = GetCurrentThreadId();
  std::atomic<DWORD> ran_on{0};
  std::atomic<bool> done{false};
  std::thread worker([&] {
    window->run_on_ui([&] { ran_on = GetCurrentThreadId(); });
    done = true;
    PostMessageW(window->handle(), WM_NULL, 0, 0);  // wakes the loop below
  });
  MSG message;
  while (!done && GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  worker.join();
  EXPECT_EQ(ran_on.load(), ui);
}

// Starts the helper as a later start of `app_id` and keeps this thread's messages flowing until it ends.
int second_start(const std::string& app_id, const std::string& file) {
  std::wstring line = L"\"" + shell::platform::widen(KIVORA_SECOND_INSTANCE) + L"\" " +
                      shell::platform::widen(app_id) + L" \"" + shell::platform::widen(file) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return -1;
  }
  // Messages are looked for at least every 50 ms, as a window's loop does: a thread that has not asked for one
  // for 5 s counts as hung, and the later start's hand-over gives up on it (a cold wine can take that long to
  // start the helper).
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    if (MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 50, QS_ALLINPUT) == WAIT_OBJECT_0) break;
  }
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

TEST(SingleInstance, ALaterStartHandsItsFileToTheFirst) {
  const std::string app_id = "test.kivorachat.instance." + std::to_string(GetCurrentProcessId());
  std::vector<std::string> handed;
  auto role = SingleInstance::Role::handed_over;
  const auto first = SingleInstance::claim(app_id, "", [&](const std::string& file) { handed.push_back(file); }, role);
  ASSERT_TRUE(first);
  EXPECT_EQ(role, SingleInstance::Role::first);

  const std::string file = "C:\\memorias\\memoria \xC3\xB1 \xF0\x9F\x98\x80.kivora";
  EXPECT_EQ(second_start(app_id, file), 0);
  EXPECT_EQ(second_start(app_id, ""), 0);
  EXPECT_EQ(handed, (std::vector<std::string>{file, ""}));
}

TEST(SingleInstance, TheFirstStartOfAnotherAppIsFirst) {
  const std::string app_id = "test.kivorachat.alone." + std::to_string(GetCurrentProcessId());
  EXPECT_EQ(second_start(app_id, "x.kivora"), 3);
}

TEST(NativeDialogs, FiltersBecomeItemDialogPatterns) {
  const auto specs = shell::win32::dialog_filter_specs({
      {"Memorias", {"kivora"}},
      {"Exportación de WhatsApp", {"zip", "txt"}},
      {"nada", {}},
  });
  ASSERT_EQ(specs.size(), 2u);
  EXPECT_EQ(specs[0].first, L"Memorias");
  EXPECT_EQ(specs[0].second, L"*.kivora");
  EXPECT_EQ(specs[1].first, L"Exportaci\u00f3n de WhatsApp");
  EXPECT_EQ(specs[1].second, L"*.zip;*.txt");
}

}  // namespace
