/*
 * Turns Windows messages into calls on the window logic and carries out on the controls what that
 * logic asks for. A static window procedure finds the form in the window's user data and passes
 * each message to OnMessage, so the user data must be set before that procedure is installed.
 * Start files are converted through a message posted on the first showing, followed logs through a
 * timer. While the logic is busy, HandleMessagesWhileBusy empties the same queue without keys and
 * clicks, and busy_ keeps the wait cursor in place.
 */
#include "window_win32/Unit1.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <vector>

#include "files/utf16_windows.h"
#include "record/errors.h"
#include "window/display_text.h"
#include "window/form_layout.h"
#include "window_win32/accessible_name.h"
#include "window_win32/control_kinds.h"
#include "window_win32/dialogs.h"
#include "window_win32/last_error.h"

namespace adif2tabulon {
namespace {

constexpr wchar_t kFormClass[] = L"TForm1";

// Posted once the window is first shown: converts the files the program was given.
constexpr UINT kConvertStartFiles = WM_APP + 1;
// The timer that looks at the followed logs.
constexpr UINT_PTR kFollowTimer = 1;

// Keyboard, client-area mouse and frame mouse messages. The key range includes the system keys, so
// Alt+F4 counts as input; timer and paint messages do not.
bool IsUserInput(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
         (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK);
}

void RegisterFormClass() {
  WNDCLASSEXW formClass{};
  formClass.cbSize = sizeof formClass;
  // A second form in the same process finds the class already there; registering it again would
  // fail.
  if (GetClassInfoExW(ThisModule(), kFormClass, &formClass)) return;
  // CreateWindowExW sends messages before it returns, when the user data is still empty and
  // WindowProc would have no form to call.
  formClass.lpfnWndProc = DefWindowProcW;  // replaced per window once it knows its form
  formClass.hInstance = ThisModule();
  formClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // Windows expects a system colour used as a class brush to be given as its index plus one.
  formClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  formClass.hIcon = LoadIconW(ThisModule(), MAKEINTRESOURCEW(1));
  formClass.lpszClassName = kFormClass;
  if (RegisterClassExW(&formClass) == 0) ThrowLastError("The window class could not be registered");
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
  // The form pointer goes in first: WindowProc uses it unchecked from its first message on.
  SetWindowLongPtrW(Handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(Handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
  CreateControls();
  DragAcceptFiles(Handle, TRUE);
  ScaleTo(GetDpiForWindow(Handle));
  KeepOnScreen(POINT{layout::kFormLeft, layout::kFormTop});
}

// The window may already be gone, since Button2Click destroys it. If not, destroying it here still
// sends messages to WindowProc, which works because the members outlive the destructor's body. The
// font goes last, once no control uses it.
TForm1::~TForm1() {
  if (IsWindow(Handle)) DestroyWindow(Handle);
  if (font_ != nullptr) DeleteObject(font_);
}

void TForm1::StartWith(const std::vector<std::string>& arguments,
                       const std::string& programFolder) {
  logic_.StartWith(arguments, programFolder);
  // SetTimer is reached only when logs are followed. With no callback given, its ticks arrive in
  // OnMessage as WM_TIMER carrying kFollowTimer.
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

// Destroying the window brings WM_DESTROY, whose handler posts the quit message that ends the
// message loop.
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
      // Remembers which control had the focus, so that coming back to the window returns to it.
      // The IsChild check keeps out a null handle or a window that is not on this form.
      if (LOWORD(wParam) == WA_INACTIVE) {
        if (IsChild(Handle, GetFocus())) lastFocus_ = GetFocus();
        return 0;
      }
      FormActivate();
      // Before any control has been remembered, the focus goes to Button1. Returning 0 keeps
      // DefWindowProcW from giving the focus to the form itself.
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
      // A mouse click, Space and the BM_CLICK sent by PressFocusedButton all end up here as
      // BN_CLICKED.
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
      // The system asks again whenever the mouse moves; without this answer the class's arrow or a
      // control's own cursor would replace the wait cursor.
      if (busy_) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        return TRUE;
      }
      break;
    case WM_DPICHANGED: {
      // Only the corner of the suggested rectangle is used. ScaleTo gets the new DPI from the high
      // word, which equals the low one.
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

// Called from WindowProc's catch block, where an exception escaping a noexcept function would end
// the program.
void TForm1::ShowError(const std::string& text) noexcept {
  try {
    errorBox_->Show(kApplicationTitle, ForDisplay(text));
  } catch (...) {
    // The error box itself failed: there is nowhere left to show either failure.
  }
}

// BM_CLICK makes the button notify the form just as a mouse click does, so both take the same
// path. With the focus on any other control but the status line, Enter does nothing.
void TForm1::PressFocusedButton() {
  HWND focus = GetFocus();
  if (focus == Button1 || focus == Button2) SendMessageW(focus, BM_CLICK, 0, 0);
  if (focus == Status1) logic_.StatusDetailsAsked();
}

void TForm1::DropFiles(HDROP drop) {
  std::vector<std::string> files;
  // This index asks for the number of files instead of a name.
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    // Without a buffer the call returns the length without the terminating null, hence the one
    // added. For a name of 8 characters the buffer holds 9, and the second call returns 8, so the
    // resize cuts the null off again.
    std::wstring name(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
    name.resize(DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size())));
    files.push_back(files::Utf8(name));
  }
  // Releases the system's memory for the drop. The names have been copied by now, so the handle
  // isn't held for the length of the conversion.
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
  // Shown without being activated, so the focus stays where the operator has it.
  ShowWindow(Edit2, SW_SHOWNA);
  ClipEdit1UnderEdit2();
}

void TForm1::SetWsjtxPath(const std::string& path) {
  ShowWsjtxPath();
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
  // The tooltip finds the tool by this pair, the owning window and the id, which here is the
  // status line's handle.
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
  // Without an invalidate flag this paints just what is already marked as needing it, such as the
  // area a closed dialog uncovered, and does so before returning.
  RedrawWindow(Handle, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void TForm1::HandleMessagesWhileBusy() {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // PeekMessageW has taken the quit message off the queue; unless it is posted again, the
      // outer loop would never see it and the program would not end.
      PostQuitMessage(static_cast<int>(message.wParam));  // for the message loop, afterwards
      return;
    }
    // Keys and clicks, on the controls or the frame, are dropped: they could start a second
    // conversion or close the window under the first. A drop is refused by the window logic.
    if (IsUserInput(message.message)) continue;
    TranslateMessage(&message);
    // Dispatching leads back into WindowProc, so a timer tick or a drop can reach the window logic
    // while its conversion is still running.
    DispatchMessageW(&message);
  }
}

void TForm1::ShowBusyCursor() {
  busy_ = true;
  // There is one place for the earlier cursor, so each call needs its RestoreCursor before the
  // next; a nested call would save the wait cursor over it.
  cursorBeforeBusy_ = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
}

void TForm1::RestoreCursor() {
  busy_ = false;
  SetCursor(cursorBeforeBusy_);
}

}  // namespace adif2tabulon
