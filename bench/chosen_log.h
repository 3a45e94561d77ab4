#pragma once

#include <optional>
#include <string>
#include <utility>

#include "window/window_logic.h"

namespace adif2tabulon::bench {

// Answers the window's file dialog with one log at once, every time it opens.
class ChosenLog : public OpenDialog {
 public:
  explicit ChosenLog(std::string path) : path_(std::move(path)) {}
  std::optional<std::string> Execute(const std::string&) override { return path_; }

 private:
  std::string path_;
};

}  // namespace adif2tabulon::bench
