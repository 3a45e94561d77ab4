#pragma once

// How the form's record box (Memo1, a multi-line edit control) takes a log's records: Wine's
// edit control spends far longer drawing itself and its scroll bars as records arrive than
// laying the records out, so the box is filled out of sight and drawn only as often as needed.

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <string_view>

namespace adif2tabulon {

class RecordBoxFill {
 public:
  // The form makes its box after this, and the box is read at each call, as the dialogs read
  // their owner.
  explicit RecordBoxFill(const HWND& box) : box_(box) {}

  void Clear();
  // Makes room for `characters` of records while the box is empty, before the first arrive.
  void ExpectText(std::uintmax_t characters);
  // Adds `text` at the end of the box; throws when the box has no memory for it.
  void Append(std::u16string_view text);
  // The last records are in: the box is shown from its first.
  void Filled();
  // Records were added to those shown: the box is shown down to its last.
  void ShowLast();

 private:
  // How many lines of records the box shows at once, the last perhaps in part.
  int LinesShown() const;
  // The box's scroll bars, redrawn at once or at most a few times a second.
  void RedrawScrollBars();
  void RedrawScrollBarsNowAndThen();

  const HWND& box_;
  std::chrono::steady_clock::time_point scrollBarsDrawn_{};
};

}  // namespace adif2tabulon
