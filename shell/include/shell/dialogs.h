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
};

// Answers without a window, for automated runs: pick_file gives `open_answer` (empty means cancelled) and ask
// is true only for "yes".
class ScriptedDialogs final : public Dialogs {
 public:
  ScriptedDialogs(std::string open_answer, std::string ask_answer)
      : open_answer_(std::move(open_answer)), ask_answer_(std::move(ask_answer)) {}
  std::optional<std::string> pick_file(const std::vector<FileFilter>&) override {
    if (open_answer_.empty()) return std::nullopt;
    return open_answer_;
  }
  bool ask(const std::string&, const std::string&) override { return ask_answer_ == "yes"; }

 private:
  std::string open_answer_;
  std::string ask_answer_;
};

}  // namespace shell
