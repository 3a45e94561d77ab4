/*
 * Translates the form's design into Win32 terms: a window class and styles for a kind of control,
 * a number for its name, and the room its caption takes. Control creation uses the first two.
 * Scaling adds the text size from Measure to the allowance from ChromeOf and lets the control grow
 * to the sum.
 */
#include "window_win32/control_kinds.h"

#include <commctrl.h>

#include <stdexcept>
#include <string>

#include "window_win32/dialogs.h"
#include "window_win32/last_error.h"

namespace adif2tabulon {

WindowsControl ControlOf(layout::Kind kind) {
  constexpr DWORD kChild = WS_CHILD | WS_CLIPSIBLINGS;
  constexpr DWORD kEdit = kChild | WS_TABSTOP | ES_AUTOHSCROLL;
  switch (kind) {
    case layout::Kind::Button:
      return {WC_BUTTONW, kChild | WS_TABSTOP | BS_PUSHBUTTON, 0};
    case layout::Kind::CheckBox:
      return {WC_BUTTONW, kChild | WS_TABSTOP | BS_AUTOCHECKBOX, 0};
    case layout::Kind::Edit:
      return {WC_EDITW, kEdit, WS_EX_CLIENTEDGE};
    case layout::Kind::Memo:
      return {WC_EDITW,
              kEdit | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
              WS_EX_CLIENTEDGE};
    case layout::Kind::Label:
      // One line, never wrapped: the label grows to its caption instead.
      return {WC_STATICW, kChild | SS_LEFTNOWORDWRAP, 0};
    case layout::Kind::Status:
      // Drawn as the form, as the system draws a read-only edit; the focus and the keys still
      // reach it, and with them the line's hidden end and its whole text.
      return {WC_EDITW, kEdit | ES_READONLY, 0};
  }
  throw std::logic_error("A control of no known kind");
}

HINSTANCE ThisModule() { return GetModuleHandleW(nullptr); }

// Starting at 101 keeps the identifiers clear of IDOK (1) and IDCANCEL (2), which the dialog keys
// send for Enter and Escape.
int IdOf(layout::Name name) { return 101 + static_cast<int>(name); }

Rect DesignPlace(const layout::Control& design) {
  return {design.left, design.top, design.width, design.height};
}

// With edges of 2 pixels, a button's caption needs 8 more pixels across and 4 more down.
Size ChromeOf(layout::Kind kind, UINT dpi) {
  const int edgeX = GetSystemMetricsForDpi(SM_CXEDGE, dpi);
  const int edgeY = GetSystemMetricsForDpi(SM_CYEDGE, dpi);
  switch (kind) {
    case layout::Kind::Button:
      return {4 * edgeX, 2 * edgeY};
    case layout::Kind::CheckBox:
      return {GetSystemMetricsForDpi(SM_CXMENUCHECK, dpi) + 2 * edgeX, 0};
    default:
      return {0, 0};
  }
}

Measure::Measure(HWND window, HFONT font) : window_(window), dc_(GetDC(window)) {
  if (dc_ == nullptr) throw std::runtime_error("The captions could not be measured");
  // The previous font is kept because the destructor must select it back before the context is
  // released; `font` stays the caller's and must outlive this object.
  before_ = SelectObject(dc_, font);
}

Measure::~Measure() {
  SelectObject(dc_, before_);
  ReleaseDC(window_, dc_);
}

Size Measure::Extent(std::u16string_view caption) const {
  const std::wstring text = AsWide(caption);
  SIZE extent{};
  if (!GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &extent)) {
    ThrowLastError("A caption could not be measured");
  }
  return {extent.cx, extent.cy};
}

}  // namespace adif2tabulon
