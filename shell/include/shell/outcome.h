// What a bridge command gives back: a JSON text on success, or the plain error text the page shows.
#pragma once

#include <string>
#include <utility>

namespace shell {

class Outcome {
 public:
  static Outcome success(std::string json) { return Outcome(true, std::move(json)); }
  static Outcome failure(std::string text) { return Outcome(false, std::move(text)); }

  bool ok() const { return ok_; }
  // The result's JSON text when ok(), else the error text.
  const std::string& text() const& { return text_; }
  std::string&& text() && { return std::move(text_); }

 private:
  Outcome(bool ok, std::string text) : ok_(ok), text_(std::move(text)) {}
  bool ok_;
  std::string text_;
};

}  // namespace shell
