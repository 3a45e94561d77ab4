#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "window/window_controls.h"

namespace adif2tabulon::testing {

// The controls, as text; `events` keeps the order of what a user would see happen.
class StandInControls : public WindowControls {
 public:
  void SetCsvPath(const std::string& path) override { csvPath = path; }
  bool WsjtxFormatTicked() const override { return wsjtxTicked; }
  void SetWsjtxPath(const std::string& path) override {
    wsjtxPath = path;
    wsjtxPathShown = true;
  }
  std::u16string_view RecordBoxLineBreak() const override { return u"\r\n"; }
  void ClearRecordBox() override {
    recordBox.clear();
    events.push_back("clear");
  }
  void AppendToRecordBox(std::u16string_view text) override {
    if (onAppend) onAppend();
    recordBox += text;
    if (events.empty() || events.back() != "append") events.push_back("append");
    slices.emplace_back(text);
    answeredBeforeSlice.push_back(answeredSinceSlice);
    answeredSinceSlice = false;
  }
  void RecordBoxFilled() override { events.push_back("filled"); }
  void ShowLastRecord() override { events.push_back("last"); }
  void SetStatus(std::u16string_view line, std::u16string_view details) override {
    status = line;
    statusDetails = details;
    statusLines.emplace_back(line);
  }
  void SetCaption(std::u16string_view text) override { caption = text; }
  void RepaintNow() override { events.push_back("repaint"); }
  void ShowBusyCursor() override { events.push_back("busy"); }
  void RestoreCursor() override { events.push_back("idle"); }
  void HandleMessagesWhileBusy() override {
    answeredSinceSlice = true;
    if (whileBusy) std::exchange(whileBusy, nullptr)();
  }

  // The records in `text`, as the record box shows them.
  static std::size_t Records(std::u16string_view text) {
    if (text.empty()) return 0;
    return static_cast<std::size_t>(std::ranges::count(text, u'\n')) +
           (text.starts_with(u"\r\n") ? 0 : 1);
  }

  // What a user does while a conversion runs, once.
  std::function<void()> whileBusy;
  // What happens as each slice goes into the box.
  std::function<void()> onAppend;

  std::u16string recordBox;
  // Each piece of text appended, and whether the window answered the system since the one before.
  std::vector<std::u16string> slices;
  std::vector<bool> answeredBeforeSlice;
  bool answeredSinceSlice = false;
  std::string csvPath;
  std::string wsjtxPath;
  bool wsjtxTicked = false;
  bool wsjtxPathShown = false;
  std::u16string caption;
  std::u16string status;
  std::u16string statusDetails;
  // Every line the status line showed, in order.
  std::vector<std::u16string> statusLines;
  std::vector<std::string> events;
};

}  // namespace adif2tabulon::testing
