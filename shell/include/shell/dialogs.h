// Native dialogs the dialog plugin shows. Called from worker threads; implementations marshal to the UI.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace shell {

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the dot
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // One existing file, or nullopt when cancelled.
  virtual std::optional<std::string> pick_file(const std::vector<FileFilter>& filters) = 0;
  virtual bool ask(const std::string& message, const std::string& title) = 0;
  // Where to save a new file, proposing `suggested_name`; nullopt when cancelled. Replacing an existing file is
  // confirmed by the dialog itself.
  virtual std::optional<std::string> pick_save_path(const std::vector<FileFilter>& filters,
                                                    const std::string& suggested_name) = 0;
};

// Answers without a window, for automated runs: pick_file gives `open_answer` and pick_save_path `save_answer`
// (empty means cancelled), and ask is true only for "yes".
class ScriptedDialogs final : public Dialogs {
 public:
  ScriptedDialogs(std::string open_answer, std::string ask_answer, std::string save_answer = {})
      : open_answer_(std::move(open_answer)), ask_answer_(std::move(ask_answer)), save_answer_(std::move(save_answer)) {}
  std::optional<std::string> pick_file(const std::vector<FileFilter>&) override { return answer(open_answer_); }
  bool ask(const std::string&, const std::string&) override { return ask_answer_ == "yes"; }
  std::optional<std::string> pick_save_path(const std::vector<FileFilter>&, const std::string&) override {
    return answer(save_answer_);
  }

 private:
  static std::optional<std::string> answer(const std::string& path) {
    if (path.empty()) return std::nullopt;
    return path;
  }

  std::string open_answer_;
  std::string ask_answer_;
  std::string save_answer_;
};

}  // namespace shell
