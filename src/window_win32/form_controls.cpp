// The form's controls: made from the design's table, with their hints and names for screen
// readers.

#include "window_win32/Unit1.h"

#include <commctrl.h>

#include <array>

#include "window/form_layout.h"
#include "window_win32/accessible_name.h"
#include "window_win32/control_kinds.h"
#include "window_win32/dialogs.h"
#include "window_win32/last_error.h"

namespace adif2tabulon {
namespace {

// Each control's handle in the form, by name.
constexpr std::array<HWND TForm1::*, layout::kControls.size()> kHandles{
    &TForm1::Button1, &TForm1::Memo1,  &TForm1::Edit1,  &TForm1::Button2, &TForm1::CheckBox1,
    &TForm1::Edit2,   &TForm1::Label1, &TForm1::Label2, &TForm1::Status1};

// A multi-line edit asks for every key, Tab included; the form's memo lets Tab move the focus,
// as on any Windows form, and keeps Enter for new lines.
LRESULT CALLBACK MemoLetsTabPass(HWND memo, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR) {
  LRESULT result = DefSubclassProc(memo, message, wParam, lParam);
  if (message == WM_GETDLGCODE) {
    // Tab into the box leaves the caret where it was, at the start after a conversion, as a
    // memo does, instead of selecting every record and scrolling to the end of the last.
    result &= ~DLGC_HASSETSEL;
    const auto* key = reinterpret_cast<const MSG*>(lParam);
    if (key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_TAB) {
      result &= ~(DLGC_WANTTAB | DLGC_WANTALLKEYS);
    }
  }
  return result;
}

}  // namespace

void TForm1::CreateControls() {
  hints_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                           WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, Handle, nullptr, ThisModule(), nullptr);
  if (hints_ == nullptr) ThrowLastError("The tooltips could not be created");
  // Made in the table's order, which is the window order the dialog keys tab through.
  for (const layout::Control& design : layout::kControls) {
    const WindowsControl kind = ControlOf(design.kind);
    HWND control = CreateWindowExW(
        kind.extendedStyle, kind.className, AsWide(design.caption).c_str(),
        kind.style | (design.shownAtStart ? WS_VISIBLE : 0), 0, 0, 0, 0, Handle,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(IdOf(design.name))), ThisModule(), nullptr);
    if (control == nullptr) ThrowLastError("A control could not be created");
    HandleOf(design.name) = control;
    if (!design.hint.empty()) AddHint(control, AsWide(design.hint));
  }
  // Without a limit: the default stops the record box at 32K characters and hides records.
  SendMessageW(Memo1, EM_SETLIMITTEXT, 0, 0);
  SetWindowSubclass(Memo1, MemoLetsTabPass, 0, 0);
  NameForScreenReaders(Edit2, AsWide(layout::kEdit2AccessibleName));
  NameForScreenReaders(Status1, AsWide(layout::kStatusAccessibleName));
  MakeLiveRegion(Status1);
  // The status line's tooltip holds its whole text, a line to each doubtful date.
  AddHint(Status1, L"");
  SendMessageW(hints_, TTM_SETMAXTIPWIDTH, 0, 640);
}

void TForm1::AddHint(HWND control, const std::wstring& hint) {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = Handle;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = const_cast<wchar_t*>(hint.c_str());  // the tooltip keeps a copy
  if (!SendMessageW(hints_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool))) {
    ThrowLastError("A hint could not be added");
  }
}

std::wstring TForm1::HintOf(HWND control) const {
  std::array<wchar_t, 4096> text{};
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = Handle;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = text.data();
  SendMessageW(hints_, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&tool));
  return text.data();
}

HWND& TForm1::HandleOf(layout::Name name) {
  return this->*kHandles[static_cast<std::size_t>(name)];
}

}  // namespace adif2tabulon
