// What only the Windows window can get wrong: its controls as the system reports them, the
// activation message, and the record box holding a large log whole. The handlers' logic is
// tested once, without a toolkit, in tests/window.

#include <gtest/gtest.h>
#include <windows.h>

#include <oleacc.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "files/utf16_windows.h"
#include "support/stand_in_dialogs.h"
#include "support/temporary_folder.h"
#include "window_win32/Unit1.h"
#include "window_win32/dialogs.h"

namespace adif2tabulon {
namespace {

using testing::RecordingErrorBox;
using testing::ScriptedOpenDialog;
using testing::TemporaryFolder;

// GetWindowTextLengthW leaves out the closing null, so the buffer gets one more, and the count
// that GetWindowTextW returns then cuts it off again. For "Exit" the buffer holds 5 characters and
// the result 4.
std::wstring TextOf(HWND control) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The buffer starts zeroed, so a failed call gives an empty string; a name longer than 63
// characters would be cut.
std::wstring ClassOf(HWND control) {
  wchar_t name[64] = {};
  GetClassNameW(control, name, 64);
  return name;
}

// Left, top, width and height.
using Bounds = std::array<LONG, 4>;

// Turns the edges of a RECT, whose right and bottom lie just outside it, into a size: edges 80, 8,
// 225, 33 give {80, 8, 145, 25}.
Bounds BoundsOf(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

// Where the control sits in its form's client area.
Bounds PlaceOf(HWND control) {
  RECT place{};
  GetWindowRect(control, &place);
  // GetWindowRect answers in screen coordinates. The RECT is passed as its two corner points,
  // hence the count of 2, and both are moved into the parent's client area.
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
  return BoundsOf(place);
}

// True only when every bit of `style` is set, so one call can ask for several styles at once.
bool HasStyle(HWND control, LONG_PTR style) {
  return (GetWindowLongPtrW(control, GWL_STYLE) & style) == style;
}

// Wine's ntdll.dll exports wine_get_version and the one of Windows does not. The library is loaded
// in every process, so asking for its handle is enough and nothing has to be freed.
bool RunningUnderWine() {
  HMODULE system = GetModuleHandleW(L"ntdll.dll");
  return system != nullptr && GetProcAddress(system, "wine_get_version") != nullptr;
}

// The name a screen reader would say for `control`, or nullopt where the system has no answer.
std::optional<std::wstring> AccessibleNameOf(HWND control) {
  IAccessible* accessible = nullptr;
  if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                        reinterpret_cast<void**>(&accessible)))) {
    return std::nullopt;
  }
  // CHILDID_SELF asks for the name of the control itself, not of one of its child elements.
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  const HRESULT result = accessible->get_accName(self, &name);
  // Released before the result is looked at, so that each way out below has already given the
  // interface back.
  accessible->Release();
  // An object without a name answers S_FALSE, which SUCCEEDED would let through, so only S_OK
  // counts.
  if (result != S_OK || name == nullptr) return std::nullopt;
  // A BSTR carries its own length and belongs to the caller: it is copied first, then freed.
  std::wstring text(name, SysStringLen(name));
  SysFreeString(name);
  return text;
}

class Win32WindowTest : public ::testing::Test {
 protected:
  Win32WindowTest() {
    std::filesystem::current_path(workFolder.Path());
    auto dialog = std::make_unique<ScriptedOpenDialog>();
    auto box = std::make_unique<RecordingErrorBox>();
    // The plain pointers must be taken before the moves below, which leave `dialog` and `box`
    // empty.
    openDialog = dialog.get();
    errorBox = box.get();
    form = std::make_unique<TForm1>(std::move(dialog), std::move(box));
    // IsWindowVisible is false for any control of a hidden form, so the check that Edit2 is hidden
    // means something only once the form is shown.
    ShowWindow(form->Handle, SW_SHOW);
  }
  // Runs before the members are destroyed, so the process has left the temporary folder by the
  // time it is removed; Windows does not remove a process's current folder.
  ~Win32WindowTest() override { std::filesystem::current_path(startFolder); }

  // Sends the message directly, so the handler runs whether or not the system lets this process
  // have the foreground, and has finished on return.
  void Activate() { SendMessageW(form->Handle, WM_ACTIVATE, WA_ACTIVE, 0); }

  // The answer must be queued before the click, because SendMessageW returns only after the
  // button's handler has run. Tests can therefore look at the results straight after this call.
  void Choose(const std::string& file) {
    openDialog->choices.push_back(file);
    SendMessageW(form->Button1, BM_CLICK, 0, 0);
  }

  // Set before the constructor's body changes the current folder; read any later, it would name
  // the temporary one.
  std::filesystem::path startFolder = std::filesystem::current_path();
  TemporaryFolder workFolder;
  ScriptedOpenDialog* openDialog;
  RecordingErrorBox* errorBox;
  // Declared last and so destroyed first, while the work folder still exists.
  std::unique_ptr<TForm1> form;
};

TEST_F(Win32WindowTest, ShowsTheKnownLayoutWithTheSystemsControls) {
  struct Control {
    HWND handle;
    const wchar_t* className;
    Bounds place;
    const wchar_t* text;
    const wchar_t* hint;
  };
  // Places are in pixels at 96 DPI. Texts and hints are compared exactly, doubled spaces included.
  const Control controls[] = {
      {form->Button1, L"Button", Bounds{80, 8, 145, 25}, L"Select  and convert ADI file",
       L"Select and convert then output a CSV file from the ADIF source"},
      {form->Memo1, L"Edit", Bounds{80, 104, 401, 217}, L"",
       L"The converted file data appears here"},
      {form->Edit1, L"Edit", Bounds{80, 40, 401, 21}, L"",
       L"This contains the CSV filename plus folder information"},
      {form->Button2, L"Button", Bounds{448, 8, 41, 17}, L"Exit", L"Close the application"},
      {form->CheckBox1, L"Button", Bounds{256, 8, 97, 17}, L"WSJT-X format",
       L"Create a WSJTX.LOG file  in addition to the CSV file"},
      {form->Edit2, L"Edit", Bounds{80, 56, 401, 21}, L"",
       L"This contains the WSJTX Log file name plus folder information"},
      {form->Label1, L"Static", Bounds{29, 44, 48, 13}, L"Output file", L""},
      {form->Label2, L"Static", Bounds{24, 104, 52, 13}, L"Processing", L""},
      {form->Status1, L"Edit", Bounds{24, 80, 465, 21}, L"", L""},
  };
  for (const auto& c : controls) {
    // Several boxes have no text, so the hint is added to tell them apart in a failure message.
    SCOPED_TRACE(::testing::PrintToString(std::wstring(c.text) + c.hint));
    EXPECT_EQ(ClassOf(c.handle), c.className);
    EXPECT_EQ(PlaceOf(c.handle), c.place);
    EXPECT_EQ(TextOf(c.handle), c.text);
    EXPECT_EQ(form->HintOf(c.handle), c.hint);
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(c.handle, WM_GETFONT, 0, 0)), sizeof font,
               &font);
    EXPECT_EQ(std::wstring(font.lfFaceName), L"MS Sans Serif");
    // A negative height is that of the characters without the cell's extra space: 8 points at 96
    // DPI are 8 * 96 / 72 = 10.7, rounded to 11.
    EXPECT_EQ(font.lfHeight, -11);
  }
  EXPECT_EQ(TextOf(form->Handle), L"ADIF to Tabulon Log File Conversion");
  RECT client{};
  GetClientRect(form->Handle, &client);
  EXPECT_EQ(BoundsOf(client), (Bounds{0, 0, 510, 335}));
  // A window class may hold a system colour in place of a brush, written as the colour's number
  // plus one.
  EXPECT_EQ(GetClassLongPtrW(form->Handle, GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);
  EXPECT_FALSE(IsWindowVisible(form->Edit2));
  EXPECT_TRUE(HasStyle(form->CheckBox1, BS_AUTOCHECKBOX));
  EXPECT_EQ(SendMessageW(form->CheckBox1, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_TRUE(HasStyle(form->Memo1, ES_MULTILINE | ES_AUTOHSCROLL | WS_HSCROLL | WS_VSCROLL));
  EXPECT_FALSE(HasStyle(form->Memo1, ES_READONLY));
  // An edit box starts with a limit of some 30,000 characters; this one must allow over
  // 2,147,418,112.
  EXPECT_GT(SendMessageW(form->Memo1, EM_GETLIMITTEXT, 0, 0), 0x7FFF0000);
}

TEST_F(Win32WindowTest, TabsThroughTheControlsInTheKnownOrderWithEdit2DrawnOverEdit1) {
  // Follows Tab from Button1 for eight steps. That is more than the stops there are, so the list
  // also shows the way back to Button1, and the fixed count ends the loop even if the order never
  // came round. Hidden controls are passed over, which is why Edit2 is in the second list only.
  auto order = [&] {
    std::vector<HWND> seen;
    for (HWND control = form->Button1; seen.size() < 8;
         control = GetNextDlgTabItem(form->Handle, control, FALSE)) {
      seen.push_back(control);
    }
    return seen;
  };
  EXPECT_EQ(order(),
            (std::vector<HWND>{form->Button1, form->Memo1, form->Edit1, form->Button2,
                               form->CheckBox1, form->Status1, form->Button1, form->Memo1}));
  form->ShowWsjtxPath();
  EXPECT_EQ(order(),
            (std::vector<HWND>{form->Button1, form->Memo1, form->Edit1, form->Button2,
                               form->CheckBox1, form->Edit2, form->Status1, form->Button1}));
  // Edit1 gives up its lower five rows, where Edit2 lies over it.
  RECT visible{};
  // ERROR is also the answer for a window without a region, so this fails if Edit1 was never cut.
  // Edit1 covers rows 40 to 60 and Edit2 starts at 56, so 5 of its 21 rows go and 16 stay.
  ASSERT_NE(GetWindowRgnBox(form->Edit1, &visible), ERROR);
  EXPECT_EQ(BoundsOf(visible), (Bounds{0, 0, 401, 16}));
  // A memo of a Windows form lets Tab move on.
  MSG tab{form->Memo1, WM_KEYDOWN, VK_TAB, 0, 0, {}};
  // With either of these bits in the answer, the dialog keys would hand Tab to the memo instead of
  // moving the focus.
  EXPECT_EQ(SendMessageW(form->Memo1, WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(&tab)) &
                (DLGC_WANTTAB | DLGC_WANTALLKEYS),
            0);
}

TEST_F(Win32WindowTest, EachLabelComesJustBeforeItsBoxSoThatScreenReadersNameTheBox) {
  EXPECT_EQ(GetWindow(form->Label1, GW_HWNDNEXT), form->Edit1);
  EXPECT_EQ(GetWindow(form->Label2, GW_HWNDNEXT), form->Memo1);
  // Where the system answers, the boxes are named as a screen reader says them.
  const std::pair<HWND, const wchar_t*> named[] = {
      {form->Edit1, L"Output file"},
      {form->Memo1, L"Processing"},
      {form->Button1, L"Select  and convert ADI file"},
      {form->Button2, L"Exit"},
      {form->CheckBox1, L"WSJT-X format"},
  };
  for (const auto& [control, name] : named) {
    if (const auto said = AccessibleNameOf(control)) {
      EXPECT_EQ(*said, name);
    } else {
      // No answer from the system is only reported, not counted as a failure; a wrong name is.
      std::printf("No accessible name from the system for \"%ls\"\n", name);
    }
  }
  // Edit2 has no label of its own and is named through the system's accessibility annotations.
  // Wine has no annotation service; it names Edit2 after the nearest label before it.
  if (!RunningUnderWine()) {
    EXPECT_EQ(AccessibleNameOf(form->Edit2), L"WSJT-X log");
  }
}

TEST_F(Win32WindowTest, ScalesTheFormAndItsFontByDpiOver96) {
  form->ScaleTo(144);
  // Sizes times 1.5, with halves rounded up: 145 becomes 217.5 and then 218, 25 becomes 37.5 and
  // then 38.
  EXPECT_EQ(PlaceOf(form->Button1), (Bounds{120, 12, 218, 38}));
  EXPECT_EQ(PlaceOf(form->Memo1), (Bounds{120, 156, 602, 326}));
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(form->Label1, WM_GETFONT, 0, 0)), sizeof font,
             &font);
  // -11 * 1.5 is -16.5, rounded away from zero.
  EXPECT_EQ(font.lfHeight, -17);
}

TEST_F(Win32WindowTest, EveryCaptionFitsItsControlAndNoControlsOverlapAtEveryScale) {
  form->ShowWsjtxPath();
  const std::vector<HWND> all{form->Button1, form->Label2,  form->Memo1,     form->Label1,
                              form->Edit1,   form->Button2, form->CheckBox1, form->Edit2};
  for (const UINT dpi : {96u, 120u, 144u, 168u, 192u}) {
    SCOPED_TRACE(dpi);
    form->ScaleTo(dpi);
    for (HWND control :
         {form->Button1, form->Button2, form->CheckBox1, form->Label1, form->Label2}) {
      const std::wstring caption = TextOf(control);
      SCOPED_TRACE(::testing::PrintToString(caption));
      HDC dc = GetDC(control);
      // A fresh device context has the system's default font, so the control's own must be
      // selected or the wrong text would be measured. The former font goes back before the context
      // is released.
      const HGDIOBJ before =
          SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
      SIZE extent{};
      ASSERT_TRUE(
          GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent));
      SelectObject(dc, before);
      ReleaseDC(control, dc);
      RECT client{};
      GetClientRect(control, &client);
      // The check box draws its mark beside the caption, so the mark's width at this DPI is needed
      // as well.
      const LONG checkMark =
          control == form->CheckBox1 ? GetSystemMetricsForDpi(SM_CXMENUCHECK, dpi) : 0;
      EXPECT_LE(extent.cx + checkMark, client.right);
      EXPECT_LE(extent.cy, client.bottom);
    }
    // Takes each pair once. The exception below relies on Edit1 standing before Edit2 in `all`.
    for (std::size_t i = 0; i < all.size(); ++i) {
      for (std::size_t j = i + 1; j < all.size(); ++j) {
        if (all[i] == form->Edit1 && all[j] == form->Edit2) continue;  // drawn over, as designed
        RECT a{};
        RECT b{};
        RECT both{};
        GetWindowRect(all[i], &a);
        GetWindowRect(all[j], &b);
        // IntersectRect is true only for a shared area; controls that merely touch along an edge
        // pass.
        EXPECT_FALSE(IntersectRect(&both, &a, &b))
            << ::testing::PrintToString(TextOf(all[i]) + L" / " + TextOf(all[j]) + L" " +
                                        ClassOf(all[i]) + L" / " + ClassOf(all[j]));
      }
    }
  }
}

TEST_F(Win32WindowTest, TabIntoTheRecordBoxLeavesTheCaretAtTheStartWithoutSelecting) {
  Activate();
  Choose(ADIF2TABULON_FIXTURES "/lowercase-tags.adi");
  // The dialog keys select all of a box that asks for it when Tab brings the focus there.
  EXPECT_EQ(SendMessageW(form->Memo1, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL, 0);
  // Starting from 1 shows that the zeros below were written by the message.
  DWORD start = 1;
  DWORD end = 1;
  SendMessageW(form->Memo1, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 0u);
}

// Where the window stands on the screen, and the part of the screen it may take.
std::pair<RECT, RECT> FrameAndWorkArea(HWND window) {
  RECT frame{};
  GetWindowRect(window, &frame);
  MONITORINFO monitor{};
  // GetMonitorInfoW fails unless the size is filled in first.
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
  return {frame, monitor.rcWork};
}

TEST_F(Win32WindowTest, StaysWhollyOnTheScreenWhenTheDpiChanges) {
  for (const WORD dpi : {144, 192}) {
    SCOPED_TRACE(dpi);
    // WM_DPICHANGED brings the window's proposed place in lParam and the new DPI in both halves of
    // wParam.
    RECT suggested{192, 124, 192 + 600, 124 + 400};
    SendMessageW(form->Handle, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    const auto [frame, work] = FrameAndWorkArea(form->Handle);
    // Along each side: wholly on the screen, or from its start when the window is larger.
    if (frame.right - frame.left <= work.right - work.left) {
      EXPECT_GE(frame.left, work.left);
      EXPECT_LE(frame.right, work.right);
      // The proposed left edge is kept unless the window would then pass the right side. With a
      // window 900 wide and a work area ending at 1024, it moves from 192 to 124.
      EXPECT_EQ(frame.left, std::min<LONG>(192, work.right - (frame.right - frame.left)));
    } else {
      EXPECT_EQ(frame.left, work.left);
    }
    if (frame.bottom - frame.top <= work.bottom - work.top) {
      EXPECT_GE(frame.top, work.top);
      EXPECT_LE(frame.bottom, work.bottom);
    } else {
      EXPECT_EQ(frame.top, work.top);
    }
  }
}

TEST_F(Win32WindowTest, AHandlerThatFailsShowsTheErrorBoxAndTheWindowStays) {
  // A DPI change cannot place a control that is gone.
  DestroyWindow(form->Edit1);
  RECT suggested{192, 124, 192 + 600, 124 + 400};
  SendMessageW(form->Handle, WM_DPICHANGED, MAKEWPARAM(120, 120),
               reinterpret_cast<LPARAM>(&suggested));
  // Must stop the test on failure, since the next check reads the first text.
  ASSERT_EQ(errorBox->texts.size(), 1u);
  EXPECT_TRUE(errorBox->texts[0].starts_with(u"A control could not be placed"))
      << ::testing::PrintToString(std::wstring(AsWide(errorBox->texts[0])));
  EXPECT_EQ(errorBox->titles, std::vector<std::u16string>{u"ADIF to Tabulon File Converter"});
  EXPECT_TRUE(IsWindow(form->Handle));
}

TEST_F(Win32WindowTest, CreatesTheRunStateOnTheFirstActivationOnly) {
  Activate();
  ASSERT_TRUE(form->CurrentRunState());
  const std::string workFolderPath = workFolder.Path().string() + "\\";
  EXPECT_EQ(form->CurrentRunState()->WorkFolder, workFolderPath);
  Choose(ADIF2TABULON_FIXTURES "/one-record-per-line.adi");

  // The current folder is changed so that a run state created anew would show: it would name this
  // folder and have lost the record.
  TemporaryFolder elsewhere;
  std::filesystem::current_path(elsewhere.Path());
  Activate();
  SendMessageW(form->Handle, WM_ACTIVATE, WA_INACTIVE, 0);
  Activate();
  EXPECT_EQ(form->CurrentRunState()->WorkFolder, workFolderPath);
  EXPECT_EQ(form->CurrentRunState()->RecordCount(), 1u);
  EXPECT_EQ(TextOf(form->Edit1), files::Utf16(workFolderPath) + L"Tabulon_local_log Q2BBB.csv");
}

TEST_F(Win32WindowTest, TheRecordBoxShowsALargeLogWhole) {
  constexpr int kContacts = 3000;  // about 170,000 characters, past the edit box's default
  std::string log;
  for (int i = 0; i < kContacts; ++i) {
    // Counting from 10000 keeps each call sign at the eight characters its tag states, and all of
    // them differ, so none can be taken for a contact already in the log.
    const std::string call = "Q1A" + std::to_string(10000 + i);
    log += "<CALL:8>" + call + " <QSO_DATE:8>20240102 <COMMENT:10>J\xC3\xBCrgen 73 " +
           "<STATION_CALLSIGN:5>Q2BBB\r\n";
  }
  Activate();
  Choose(workFolder.Write("large.adi", log));
  ASSERT_EQ(errorBox->texts, std::vector<std::u16string>{});
  // As many lines as contacts also means no line break after the last one, which would count as
  // one more, empty line.
  EXPECT_EQ(SendMessageW(form->Memo1, EM_GETLINECOUNT, 0, 0), kContacts);
  const std::wstring shown = TextOf(form->Memo1);
  EXPECT_TRUE(shown.starts_with(L"2024-01-02,,,,Q1A10000,,,,,,,J\u00FCrgen 73,Q2BBB,,,,\r\n"));
  EXPECT_TRUE(shown.ends_with(L"\r\n2024-01-02,,,,Q1A12999,,,,,,,J\u00FCrgen 73,Q2BBB,,,,"));
}

TEST_F(Win32WindowTest, ExitClosesTheWindowWithoutWriting) {
  Activate();
  SendMessageW(form->Button2, BM_CLICK, 0, 0);
  EXPECT_FALSE(IsWindow(form->Handle));
  // Activation and Exit alone must leave no file behind.
  EXPECT_EQ(workFolder.FileNames(), std::vector<std::string>{});
}

TEST_F(Win32WindowTest, TheStatusLineSaysWhatTheLogGaveAndEnterOnItOpensTheWholeOfIt) {
  Activate();
  Choose(ADIF2TABULON_FIXTURES "/impossible-dates-and-times.adi");
  const std::wstring line =
      L"impossible-dates-and-times.adi: 3 contacts kept, 1 already in the log, 0 records skipped "
      L"for having no date. 6 dates or times that cannot be real; the first: Line 2, QSO_DATE "
      L"20240231";
  EXPECT_EQ(TextOf(form->Status1), line);
  EXPECT_TRUE(HasStyle(form->Status1, ES_READONLY | WS_TABSTOP));
  // The hint holds more than the box shows: the same line, an empty line, then the findings one by
  // one.
  const std::wstring whole = form->HintOf(form->Status1);
  EXPECT_TRUE(whole.starts_with(line + L"\r\n\r\nLine 2 of ")) << whole;
  EXPECT_TRUE(whole.ends_with(L"TIME_OFF 123 is not a time of day")) << whole;
  // Wine has no annotation service and names an edit after a label near it instead.
  if (const auto said = AccessibleNameOf(form->Status1); said && !RunningUnderWine()) {
    EXPECT_EQ(*said, L"Status");
  }
  EXPECT_EQ(errorBox->texts, std::vector<std::u16string>{});

  // Enter, as the dialog keys hand it to the form, on the focused status line.
  SetFocus(form->Status1);
  SendMessageW(form->Handle, WM_COMMAND, IDOK, 0);
  // Information is recorded apart from errors, whose list was still empty above.
  ASSERT_EQ(errorBox->information.size(), 1u);
  EXPECT_TRUE(errorBox->information[0].ends_with(u"TIME_OFF 123 is not a time of day"));
}

// Does without the fixture, whose constructor has already shown its form: here the files must be
// handed over before the first Show.
TEST(Win32WindowStart, ConvertsTheFilesItWasGivenOnceShownMinimizedWithoutTheFocus) {
  const std::filesystem::path startFolder = std::filesystem::current_path();
  TemporaryFolder workFolder;
  std::filesystem::current_path(workFolder.Path());
  {
    // The inner block destroys the form before the current folder is changed back and the
    // temporary one removed.
    TForm1 form(std::make_unique<ScriptedOpenDialog>(), std::make_unique<RecordingErrorBox>());
    form.StartWith({ADIF2TABULON_FIXTURES "/one-record-per-line.adi"}, "C:\\nowhere");
    form.Show(SW_SHOWMINNOACTIVE);
    // Handles whatever messages are waiting and stops when the queue is empty, where GetMessageW
    // would wait for more.
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    ASSERT_TRUE(form.CurrentRunState());
    EXPECT_EQ(form.CurrentRunState()->RecordCount(), 1u);
  }
  std::filesystem::current_path(startFolder);
  EXPECT_EQ(workFolder.FileNames(), std::vector<std::string>{"Tabulon_local_log Q2BBB.csv"});
}

}  // namespace
}  // namespace adif2tabulon
