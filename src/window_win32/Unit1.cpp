#include "window_win32/Unit1.h"

#include <commctrl.h>
#include <initguid.h>  // defines the accessibility GUIDs that oleacc.h declares
#include <oleacc.h>
#include <shellapi.h>

#include <algorithm>
#include <array>
#include <system_error>
#include <vector>

#include "files/utf16_windows.h"
#include "window/display_text.h"
#include "window/form_layout.h"
#include "window_win32/dialogs.h"

namespace adif2tabulon {

TForm1* Form1 = nullptr;

namespace {

constexpr wchar_t kFormClass[] = L"TForm1";
constexpr DWORD kFormStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr UINT kDesignDpi = 96;
constexpr int kFontHeight = -11;  // "MS Sans Serif" 8 point at 96 dots per inch

// Posted on activation: converts the files the program was given.
constexpr UINT kConvertStartFiles = WM_APP + 1;

enum ControlId : int {
  kButton1 = 101,
  kMemo1,
  kEdit1,
  kButton2,
  kCheckBox1,
  kEdit2,
  kLabel1,
  kLabel2
};

// One control of the form. They are made in this order, which is the window order: the tab order
// of the controls that take the focus, with each label just before the box it names, which is
// how screen readers find a box's name.
struct Component {
  HWND TForm1::*handle;
  ControlId id;
  const wchar_t* className;
  DWORD style;
  DWORD extendedStyle;
  const layout::Control& design;
};

constexpr DWORD kChild = WS_CHILD | WS_CLIPSIBLINGS;
constexpr DWORD kEditStyle = kChild | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;

const std::array<Component, 8> kComponents = {{
    {&TForm1::Button1, kButton1, WC_BUTTONW, kChild | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0,
     layout::kButton1},
    {&TForm1::Label2, kLabel2, WC_STATICW, kChild | WS_VISIBLE | SS_LEFT, 0, layout::kLabel2},
    {&TForm1::Memo1, kMemo1, WC_EDITW,
     kEditStyle | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
     WS_EX_CLIENTEDGE, layout::kMemo1},
    {&TForm1::Label1, kLabel1, WC_STATICW, kChild | WS_VISIBLE | SS_LEFT, 0, layout::kLabel1},
    {&TForm1::Edit1, kEdit1, WC_EDITW, kEditStyle, WS_EX_CLIENTEDGE, layout::kEdit1},
    {&TForm1::Button2, kButton2, WC_BUTTONW, kChild | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0,
     layout::kButton2},
    {&TForm1::CheckBox1, kCheckBox1, WC_BUTTONW, kChild | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
     0, layout::kCheckBox1},
    // Hidden until the first WSJT-X log is written.
    {&TForm1::Edit2, kEdit2, WC_EDITW, kEditStyle & ~WS_VISIBLE, WS_EX_CLIENTEDGE, layout::kEdit2},
}};

[[noreturn]] void ThrowLastError(const char* what) {
  throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), what);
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

int Scaled(LONG designPixels, UINT dpi) {
  return MulDiv(designPixels, static_cast<int>(dpi), kDesignDpi);
}

// A multi-line edit asks for every key, Tab included; the form's memo lets Tab move the focus,
// as on any Windows form, and keeps Enter for new lines.
LRESULT CALLBACK MemoLetsTabPass(HWND memo, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR) {
  LRESULT result = DefSubclassProc(memo, message, wParam, lParam);
  if (message == WM_GETDLGCODE) {
    const auto* key = reinterpret_cast<const MSG*>(lParam);
    if (key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_TAB) {
      result &= ~(DLGC_WANTTAB | DLGC_WANTALLKEYS);
    }
  }
  return result;
}

// Gives `control` the name screen readers say for it, through the system's accessibility
// annotations, which both the older and the newer reader interfaces consult. A system without
// the annotation service (Wine has none) leaves the box unnamed rather than the window unstarted.
void NameForScreenReaders(HWND control, const std::wstring& name) {
  IAccPropServices* annotations = nullptr;
  HRESULT result = CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IAccPropServices, reinterpret_cast<void**>(&annotations));
  if (result == REGDB_E_CLASSNOTREG || result == E_NOTIMPL) return;
  if (SUCCEEDED(result)) {
    result = annotations->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                         PROPID_ACC_NAME, name.c_str());
    annotations->Release();
    if (result == E_NOTIMPL) return;
  }
  if (FAILED(result)) {
    throw std::system_error(result, std::system_category(), "A box could not be named");
  }
}

}  // namespace

ComApartment::ComApartment() {
  const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // Another kind of apartment already on this thread serves as well.
  initialized_ = SUCCEEDED(result);
  if (FAILED(result) && result != RPC_E_CHANGED_MODE) {
    throw std::system_error(result, std::system_category(), "COM could not be started");
  }
}

ComApartment::~ComApartment() {
  if (initialized_) CoUninitialize();
}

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
  for (const Component& component : kComponents) {
    HWND control = CreateWindowExW(
        component.extendedStyle, component.className, AsWide(component.design.caption).c_str(),
        component.style, 0, 0, 0, 0, Handle,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(component.id)), ThisModule(), nullptr);
    if (control == nullptr) ThrowLastError("A control could not be created");
    this->*component.handle = control;
    if (!component.design.hint.empty()) AddHint(control, AsWide(component.design.hint));
  }
  // Without a limit: the default stops the record box at 32K characters and hides records.
  SendMessageW(Memo1, EM_SETLIMITTEXT, 0, 0);
  SetWindowSubclass(Memo1, MemoLetsTabPass, 0, 0);
  NameForScreenReaders(Edit2, AsWide(layout::kEdit2AccessibleName));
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
  std::array<wchar_t, 256> text{};
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = Handle;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = text.data();
  SendMessageW(hints_, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&tool));
  return text.data();
}

void TForm1::ScaleTo(UINT dpi) {
  dpi_ = dpi;
  HFONT font = CreateFontW(Scaled(kFontHeight, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                           DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
  if (font == nullptr) ThrowLastError("The font could not be made");
  for (const Component& component : kComponents) {
    const layout::Control& at = component.design;
    HWND control = this->*component.handle;
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    MoveWindow(control, Scaled(at.left, dpi), Scaled(at.top, dpi), Scaled(at.width, dpi),
               Scaled(at.height, dpi), TRUE);
  }
  if (font_ != nullptr) DeleteObject(font_);
  font_ = font;
  RECT outer{0, 0, Scaled(layout::kClientWidth, dpi), Scaled(layout::kClientHeight, dpi)};
  AdjustWindowRectExForDpi(&outer, kFormStyle, FALSE, 0, dpi);
  SetWindowPos(Handle, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (IsWindowVisible(Edit2)) ClipEdit1UnderEdit2();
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

void TForm1::StartWith(const std::vector<std::string>& files) {
  std::wstring program(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
    if (length == 0) ThrowLastError("The program's folder could not be found");
    if (length < program.size()) {
      program.resize(length);
      break;
    }
    program.resize(program.size() * 2);
  }
  program.resize(program.find_last_of(L'\\'));
  logic_.StartWith(files, files::Utf8(program));
}

void TForm1::FormActivate() { logic_.Activated(); }

void TForm1::Button1Click() { logic_.ChooseAndConvert(); }

void TForm1::Button2Click() { DestroyWindow(Handle); }

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wParam,
                                    LPARAM lParam) noexcept {
  auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return form->OnMessage(message, wParam, lParam);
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
      // Once the activation is over, so that an error box has a window to stand on.
      PostMessageW(Handle, kConvertStartFiles, 0, 0);
      return 0;
    case kConvertStartFiles:
      logic_.ConvertStartFiles();
      return 0;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kButton1:
          if (HIWORD(wParam) == BN_CLICKED) Button1Click();
          return 0;
        case kButton2:
          if (HIWORD(wParam) == BN_CLICKED) Button2Click();
          return 0;
        case IDOK:  // Enter, from the dialog keyboard handling
          PressFocusedButton();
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
      SetWindowPos(Handle, nullptr, suggested->left, suggested->top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(Handle, message, wParam, lParam);
}

void TForm1::PressFocusedButton() {
  HWND focus = GetFocus();
  if (focus == Button1 || focus == Button2) SendMessageW(focus, BM_CLICK, 0, 0);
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

void TForm1::ClearRecordBox() {
  recordText_.clear();
  SetWindowTextW(Memo1, L"");
}

void TForm1::AppendToRecordBox(std::u16string_view text) {
  recordText_.append(text.begin(), text.end());
}

void TForm1::RecordBoxFilled() {
  // The whole conversion at once, so the edit control lays its lines out once, in a buffer the
  // control takes over rather than copies: the fastest fill measured that shows every record.
  const std::size_t bytes = (recordText_.size() + 1) * sizeof(wchar_t);
  HLOCAL text = LocalAlloc(LMEM_MOVEABLE, bytes);
  if (text == nullptr) ThrowLastError("No memory for the records");
  std::copy_n(recordText_.c_str(), recordText_.size() + 1, static_cast<wchar_t*>(LocalLock(text)));
  LocalUnlock(text);
  recordText_ = std::wstring();
  const auto shownBefore = reinterpret_cast<HLOCAL>(SendMessageW(Memo1, EM_GETHANDLE, 0, 0));
  SendMessageW(Memo1, EM_SETHANDLE, reinterpret_cast<WPARAM>(text), 0);
  LocalFree(shownBefore);
}

void TForm1::RepaintNow() {
  RedrawWindow(Handle, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void TForm1::ShowBusyCursor() {
  busy_ = true;
  cursorBeforeBusy_ = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
}

void TForm1::RestoreCursor() {
  busy_ = false;
  SetCursor(cursorBeforeBusy_);
}

std::vector<std::string> ProgramArguments() {
  int count = 0;
  const std::unique_ptr<wchar_t*, decltype(&LocalFree)> arguments(
      CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
  if (arguments == nullptr) ThrowLastError("The program's arguments could not be read");
  std::vector<std::string> utf8;
  for (int i = 1; i < count; ++i) utf8.push_back(files::Utf8(arguments.get()[i]));
  return utf8;
}

int RunMessageLoop(const TForm1& form) {
  MSG message{};
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(message.wParam);
    if (got == -1) ThrowLastError("The message loop failed");
    // Tab, Shift+Tab, Enter and Space work as on a dialog.
    if (IsDialogMessageW(form.Handle, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace adif2tabulon
