// One running instance per user session: a later start hands the file it was given to the first and ends.
//
// The first instance owns a named mutex ("Local\<app id>") and a message-only window of a class named after the
// app id; a later start sees the mutex, finds that window and sends it the file's UTF-8 path with WM_COPYDATA.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

namespace shell::win32 {

class SingleInstance {
 public:
  // Called on the UI thread with each path a later start handed over (empty when it was started without one).
  using FileHandler = std::function<void(const std::string& utf8_path)>;

  enum class Role { first, handed_over };

  // Becomes the first instance (its receiver lives on the calling thread, which must run a message loop), or hands
  // `file` to the running one. A first instance that is still starting or already ending cannot be reached: then
  // this one runs as a first of its own.
  static std::unique_ptr<SingleInstance> claim(const std::string& app_id, const std::string& file, FileHandler on_file,
                                               Role& role);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

 private:
  SingleInstance() = default;
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  HANDLE mutex_ = nullptr;
  HWND receiver_ = nullptr;
  std::wstring class_name_;
  FileHandler on_file_;
};

// The magic number in COPYDATASTRUCT::dwData that marks a handed-over file.
inline constexpr ULONG_PTR kHandedFile = 0x4B56524F;  // "KVRO"

}  // namespace shell::win32
