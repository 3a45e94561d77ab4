#include "window_win32/Unit1.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <stdexcept>
#include <vector>

#include "conversion/errors.h"
#include "files/utf16_windows.h"
#include "window/display_text.h"
#include "window/form_layout.h"
#include "window/form_scale.h"
#include "window_win32/accessible_name.h"
#include "window_win32/control_kinds.h"
#include "window_win32/dialogs.h"
#include "window_win32/last_error.h"

namespace adif2tabulon {
namespace {

constexpr wchar_t kFormClass[] = L"TForm1";
constexpr DWORD kFormStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr int kFontHeight = -11;  // "MS Sans Serif" 8 point at 96 dots per inch

// Posted once the window is first shown: converts the files the program was given.
constexpr UINT kConvertStartFiles = WM_APP + 1;
// The timer that looks at the followed logs.
constexpr UINT_PTR kFollowTimer = 1;

// Each control's identifier, as its WM_COMMAND messages carry it.
int IdOf(layout::Name name) { return 101 + static_cast<int>(name); }

// Each control's handle in the form, by name.
constexpr std::array<HWND TForm1::*, layout::kControls.size()> kHandles{
    &TForm1::Button1, &TForm1::Memo1,  &TForm1::Edit1,  &TForm1::Button2, &TForm1::CheckBox1,
    &TForm1::Edit2,   &TForm1::Label1, &TForm1::Label2, &TForm1::Status1};

bool IsUserInput(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
         (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK);
}

HINSTANCE ThisModule() { return GetModuleHandleW(nullptr); }

void RegisterFormClass() {
  WNDCLASSEXW formClass{};
  formClass.cbSize = sizeof formClass;
  if (GetClassInfoExW(ThisModule(), kFormClass, &formClass)) return;
  formClass.lpfnWndProc = DefWindowProcW;  // replaced per window once it knows its form
  formClass.hInstance = ThisModule();
  formClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  formClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  formClass.hIcon = LoadIconW(ThisModule(), MAKEINTRESOURCEW(1));
  formClass.lpszClassName = kFormClass;
  if (RegisterClassExW(&formClass) == 0) ThrowLastError("The window class could not be registered");
}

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

TForm1::TForm1(std::unique_ptr<OpenDialog> openDialog, std::unique_ptr<ErrorBox> errorBox)
    : OpenDialog1(openDialog ? std::move(openDialog) : std::make_unique<Win32OpenDialog>(Handle)),
      errorBox_(errorBox ? std::move(errorBox) : std::make_unique<Win32ErrorBox>(Handle)),
      logic_(*this, *OpenDialog1, *errorBox_) {
  RegisterFormClass();
  Handle = CreateWindowExW(0, kFormClass, AsWide(layout::kFormCaption).c_str(), kFormStyle,
                           layout::kFormLeft, layout::kFormTop, layout::kClientWidth,
                           layout::kClientHeight, nullptr, nullptr, ThisModule(), nullptr);
  if (Handle == nullptr) ThrowLastError("The window could not be created");
  SetWindowLongPtrW(Handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(Handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
  CreateControls();
  DragAcceptFiles(Handle, TRUE);
  ScaleTo(GetDpiForWindow(Handle));
  KeepOnScreen(POINT{layout::kFormLeft, layout::kFormTop});
}

TForm1::~TForm1() {
  if (IsWindow(Handle)) DestroyWindow(Handle);
  if (font_ != nullptr) DeleteObject(font_);
}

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

void TForm1::ScaleTo(UINT dpi) {
  dpi_ = dpi;
  const Scale scale = DpiScale(static_cast<int>(dpi));
  HFONT font = CreateFontW(Scaled(kFontHeight, scale), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                           DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
  if (font == nullptr) ThrowLastError("The font could not be made");
  const Measure measure(Handle, font);
  for (std::size_t i = 0; i < layout::kControls.size(); ++i) {
    const layout::Control& design = layout::kControls[i];
    HWND control = HandleOf(design.name);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    Rect at = Scaled(DesignPlace(design), scale);
    if (!design.caption.empty()) {
      // A label comes just before the box it names and must not run under it.
      const int rightLimit = design.kind == layout::Kind::Label
                                 ? Scaled(DesignPlace(layout::kControls[i + 1]), scale).left - 1
                                 : std::numeric_limits<int>::max() / 2;
      const Size text = measure.Extent(design.caption);
      const Size chrome = ChromeOf(design.kind, dpi);
      at = GrownToCaption(at, Size{text.width + chrome.width, text.height + chrome.height},
                          rightLimit);
    }
    if (!MoveWindow(control, at.left, at.top, at.width, at.height, TRUE)) {
      ThrowLastError("A control could not be placed");
    }
  }
  if (font_ != nullptr) DeleteObject(font_);
  font_ = font;
  const Size client = Scaled(Size{layout::kClientWidth, layout::kClientHeight}, scale);
  RECT outer{0, 0, client.width, client.height};
  AdjustWindowRectExForDpi(&outer, kFormStyle, FALSE, 0, dpi);
  SetWindowPos(Handle, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (IsWindowVisible(HandleOf(layout::kDrawnOver))) ClipEdit1UnderEdit2();
}

void TForm1::KeepOnScreen(POINT wanted) {
  RECT frame{};
  if (!GetWindowRect(Handle, &frame)) ThrowLastError("The window's place could not be read");
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromPoint(wanted, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
    ThrowLastError("The screen's size could not be read");
  }
  const RECT& work = monitor.rcWork;
  const Point at = OnScreenPosition(
      Point{wanted.x, wanted.y}, Size{frame.right - frame.left, frame.bottom - frame.top},
      Rect{work.left, work.top, work.right - work.left, work.bottom - work.top});
  SetWindowPos(Handle, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::ClipEdit1UnderEdit2() {
  // The tab order is the controls' order from the top, which would draw Edit1 over Edit2; Edit1
  // gives up the rows Edit2 covers instead.
  RECT edit1{};
  RECT edit2{};
  GetWindowRect(Edit1, &edit1);
  GetWindowRect(Edit2, &edit2);
  HRGN visible = CreateRectRgn(0, 0, edit1.right - edit1.left, edit2.top - edit1.top);
  if (visible == nullptr || SetWindowRgn(Edit1, visible, TRUE) == 0) {
    ThrowLastError("The path boxes could not be drawn");
  }
}

void TForm1::StartWith(const std::vector<std::string>& arguments,
                       const std::string& programFolder) {
  logic_.StartWith(arguments, programFolder);
  if (logic_.Following() &&
      SetTimer(Handle, kFollowTimer, static_cast<UINT>(kFollowTick.count()), nullptr) == 0) {
    ThrowLastError("The followed logs could not be looked at");
  }
}

void TForm1::Show(int how) {
  ShowWindow(Handle, how);
  if (shownOnce_) return;
  shownOnce_ = true;
  // Once the showing is over, so that an error box has a window to stand on; activation is not
  // awaited, since a window started minimized or behind others may never get it.
  if (!PostMessageW(Handle, kConvertStartFiles, 0, 0)) {
    ThrowLastError("The files given could not be converted");
  }
}

void TForm1::FormActivate() { logic_.Activated(); }

void TForm1::Button1Click() { logic_.ChooseAndConvert(); }

void TForm1::Button2Click() { DestroyWindow(Handle); }

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wParam,
                                    LPARAM lParam) noexcept {
  auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // No exception may cross into the system's code: whatever a handler fails with is shown in
  // the error box, and the window stays usable.
  try {
    return form->OnMessage(message, wParam, lParam);
  } catch (...) {
    form->ShowError(ErrorTextOfCurrentException());
    return 0;
  }
}

LRESULT TForm1::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        if (IsChild(Handle, GetFocus())) lastFocus_ = GetFocus();
        return 0;
      }
      FormActivate();
      SetFocus(lastFocus_ != nullptr ? lastFocus_ : Button1);
      return 0;
    case kConvertStartFiles:
      logic_.ConvertStartFiles();
      return 0;
    case WM_TIMER:
      if (wParam == kFollowTimer) {
        logic_.FollowTick(std::chrono::steady_clock::now());
        return 0;
      }
      break;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:  // Enter, from the dialog keyboard handling
          PressFocusedButton();
          return 0;
      }
      if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IdOf(layout::Name::Button1)) {
        Button1Click();
        return 0;
      }
      if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IdOf(layout::Name::Button2)) {
        Button2Click();
        return 0;
      }
      break;
    case WM_DROPFILES:
      DropFiles(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_SETCURSOR:
      if (busy_) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        return TRUE;
      }
      break;
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      ScaleTo(HIWORD(wParam));
      KeepOnScreen(POINT{suggested->left, suggested->top});
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(Handle, message, wParam, lParam);
}

void TForm1::ShowError(const std::string& text) noexcept {
  try {
    errorBox_->Show(kApplicationTitle, ForDisplay(text));
  } catch (...) {
    // The error box itself failed: there is nowhere left to show either failure.
  }
}

void TForm1::PressFocusedButton() {
  HWND focus = GetFocus();
  if (focus == Button1 || focus == Button2) SendMessageW(focus, BM_CLICK, 0, 0);
  if (focus == Status1) logic_.StatusDetailsAsked();
}

void TForm1::DropFiles(HDROP drop) {
  std::vector<std::string> files;
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    std::wstring name(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
    name.resize(DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size())));
    files.push_back(files::Utf8(name));
  }
  DragFinish(drop);
  logic_.ConvertDropped(files);
}

void TForm1::SetCsvPath(const std::string& path) {
  SetWindowTextW(Edit1, AsWide(ForDisplay(path)).c_str());
}

bool TForm1::WsjtxFormatTicked() const {
  return SendMessageW(CheckBox1, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TForm1::ShowWsjtxPath() {
  ShowWindow(Edit2, SW_SHOWNA);
  ClipEdit1UnderEdit2();
}

void TForm1::SetWsjtxPath(const std::string& path) {
  SetWindowTextW(Edit2, AsWide(ForDisplay(path)).c_str());
}

void TForm1::ClearRecordBox() { recordBox_.Clear(); }

void TForm1::ExpectRecordText(std::uintmax_t characters) { recordBox_.ExpectText(characters); }

void TForm1::AppendToRecordBox(std::u16string_view text) { recordBox_.Append(text); }

void TForm1::RecordBoxFilled() { recordBox_.Filled(); }

void TForm1::ShowLastRecord() { recordBox_.ShowLast(); }

void TForm1::SetStatus(std::u16string_view line, std::u16string_view details) {
  if (!SetWindowTextW(Status1, AsWide(line).c_str())) {
    ThrowLastError("The status line could not be set");
  }
  std::wstring whole = AsWide(line);
  if (!details.empty()) whole += L"\r\n\r\n" + AsWide(details);
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = Handle;
  tool.uId = reinterpret_cast<UINT_PTR>(Status1);
  tool.lpszText = whole.data();  // the tooltip keeps a copy
  SendMessageW(hints_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  AnnounceChange(Status1);
}

void TForm1::SetCaption(std::u16string_view caption) {
  if (!SetWindowTextW(Handle, AsWide(caption).c_str())) {
    ThrowLastError("The caption could not be set");
  }
}

void TForm1::RepaintNow() {
  RedrawWindow(Handle, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void TForm1::HandleMessagesWhileBusy() {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));  // for the message loop, afterwards
      return;
    }
    // Keys and clicks, on the controls or the frame, are dropped: they could start a second
    // conversion or close the window under the first. A drop is refused by the window logic.
    if (IsUserInput(message.message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void TForm1::ShowBusyCursor() {
  busy_ = true;
  cursorBeforeBusy_ = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
}

void TForm1::RestoreCursor() {
  busy_ = false;
  SetCursor(cursorBeforeBusy_);
}

}  // namespace adif2tabulon
