#include "window_win32/record_box.h"

#include <limits>
#include <stdexcept>
#include <string>

#include "window_win32/dialogs.h"

namespace adif2tabulon {

void RecordBoxFill::Clear() { SetWindowTextW(box_, L""); }

void RecordBoxFill::ExpectText(std::uintmax_t characters) {
  // The edit control grows its memory to just what each slice needs, copying every record
  // shown so far each time; given room for the whole log while it is empty, it grows no more.
  // Beyond what a box can sensibly show, or without the memory, it grows as it goes.
  constexpr std::uintmax_t kMostReserved = 64u << 20;
  if (characters > kMostReserved || GetWindowTextLengthW(box_) != 0) return;
  HLOCAL room = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, (characters + 1) * sizeof(wchar_t));
  if (room == nullptr) return;
  const auto before = reinterpret_cast<HLOCAL>(SendMessageW(box_, EM_GETHANDLE, 0, 0));
  SendMessageW(box_, EM_SETHANDLE, reinterpret_cast<WPARAM>(room), 0);
  LocalFree(before);
}

void RecordBoxFill::Append(std::u16string_view text) {
  const std::wstring wide = AsWide(text);
  const int end = GetWindowTextLengthW(box_);
  const auto linesBefore = static_cast<int>(SendMessageW(box_, EM_GETLINECOUNT, 0, 0));
  // Shown, Wine's edit control scrolls to each addition and draws its scroll bars at once, some
  // 25 ms each time besides laying out the records, and more the more lines it holds; hidden
  // meanwhile (without drawing, so it is never seen hidden) and kept at its first records, it
  // takes about a millisecond. Not while it has the focus, which hiding would take from it.
  const bool quietly = GetFocus() != box_;
  constexpr UINT kUnseen = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW;
  if (quietly) SetWindowPos(box_, nullptr, 0, 0, 0, 0, kUnseen | SWP_HIDEWINDOW);
  // At the end of the text, wherever the caret was left: at the first record after the last
  // slice, or anywhere in a box edited before.
  SendMessageW(box_, EM_SETSEL, end, end);
  SendMessageW(box_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(wide.c_str()));
  if (quietly) {
    SendMessageW(box_, EM_SETSEL, 0, 0);
    SendMessageW(box_, EM_SCROLLCARET, 0, 0);
    SetWindowPos(box_, nullptr, 0, 0, 0, 0, kUnseen | SWP_SHOWWINDOW);
    // Records added below the box's last line change only its scroll bars.
    if (linesBefore <= LinesShown()) {
      RedrawWindow(box_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    } else {
      RedrawScrollBarsNowAndThen();
    }
  }
  // The edit control drops what it has no memory for, and says so only to its parent.
  if (static_cast<std::size_t>(GetWindowTextLengthW(box_)) !=
      static_cast<std::size_t>(end) + text.size()) {
    throw std::runtime_error("No memory for the records");
  }
}

void RecordBoxFill::Filled() {
  // The caret at the first record, where Tab into the box finds it, and the box shown from there.
  SendMessageW(box_, EM_SETSEL, 0, 0);
  SendMessageW(box_, EM_SCROLLCARET, 0, 0);
  RedrawScrollBars();  // as they are at the end, not as last drawn
}

void RecordBoxFill::ShowLast() {
  const auto lastLine = SendMessageW(box_, EM_GETLINECOUNT, 0, 0) - 1;
  const auto lastLineStart = SendMessageW(box_, EM_LINEINDEX, lastLine, 0);
  SendMessageW(box_, EM_SETSEL, lastLineStart, lastLineStart);
  SendMessageW(box_, EM_SCROLLCARET, 0, 0);
  RedrawWindow(box_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

int RecordBoxFill::LinesShown() const {
  RECT client{};
  GetClientRect(box_, &client);
  const HDC context = GetDC(box_);
  const auto font = reinterpret_cast<HFONT>(SendMessageW(box_, WM_GETFONT, 0, 0));
  const HGDIOBJ fontBefore = font != nullptr ? SelectObject(context, font) : nullptr;
  TEXTMETRICW metrics{};
  const bool measured = GetTextMetricsW(context, &metrics) != FALSE;
  if (fontBefore != nullptr) SelectObject(context, fontBefore);
  ReleaseDC(box_, context);
  // Unmeasured, every line counts as shown: the box is then drawn whole each time.
  if (!measured || metrics.tmHeight <= 0) return std::numeric_limits<int>::max();
  return client.bottom / metrics.tmHeight + 1;
}

void RecordBoxFill::RedrawScrollBarsNowAndThen() {
  // Drawing them takes Wine some 20 ms, as long as adding a hundred records.
  constexpr auto kScrollBarsRedrawn = std::chrono::milliseconds(300);
  const auto now = std::chrono::steady_clock::now();
  if (now - scrollBarsDrawn_ < kScrollBarsRedrawn) return;
  scrollBarsDrawn_ = now;
  RedrawScrollBars();
}

void RecordBoxFill::RedrawScrollBars() {
  // The box's frame, where the scroll bars are, without the records inside it.
  RECT frame{};
  GetWindowRect(box_, &frame);
  MapWindowPoints(nullptr, box_, reinterpret_cast<POINT*>(&frame), 2);
  RECT client{};
  GetClientRect(box_, &client);
  const HRGN outside = CreateRectRgnIndirect(&frame);
  const HRGN inside = CreateRectRgnIndirect(&client);
  if (outside != nullptr && inside != nullptr &&
      CombineRgn(outside, outside, inside, RGN_DIFF) != ERROR) {
    RedrawWindow(box_, nullptr, outside, RDW_INVALIDATE | RDW_FRAME);
  } else {
    RedrawWindow(box_, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
  }
  if (inside != nullptr) DeleteObject(inside);
  if (outside != nullptr) DeleteObject(outside);
}

}  // namespace adif2tabulon
