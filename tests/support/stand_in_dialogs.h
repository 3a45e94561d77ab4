#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "window/window_logic.h"

namespace adif2tabulon::testing {

// Answers the file dialog with prepared choices; nullopt plays Cancel.
class ScriptedOpenDialog : public OpenDialog {
 public:
  std::optional<std::string> Execute(const std::string& initialFolder) override {
    initialFolders.push_back(initialFolder);
    auto choice = choices.front();
    choices.pop_front();
    return choice;
  }
  std::deque<std::optional<std::string>> choices;
  std::vector<std::string> initialFolders;
};

// Keeps what the error box was asked to show.
class RecordingErrorBox : public ErrorBox {
 public:
  void Show(std::u16string_view title, std::u16string_view text) override {
    titles.emplace_back(title);
    texts.emplace_back(text);
  }
  // The box the operator asked for, with its information icon.
  void ShowInformation(std::u16string_view title, std::u16string_view text) override {
    static_cast<void>(title);
    information.emplace_back(text);
  }
  std::vector<std::u16string> titles;
  std::vector<std::u16string> texts;
  std::vector<std::u16string> information;
};

}  // namespace adif2tabulon::testing
