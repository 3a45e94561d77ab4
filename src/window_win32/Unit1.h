#pragma once

// The main window on Windows: its components as the system's own controls, laid out as operators
// know the form, with the status line in the band the design left free, and the handlers, which
// hand their work to the window logic.

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "window/form_layout.h"
#include "window/window_logic.h"
#include "window_win32/com_apartment.h"
#include "window_win32/record_box.h"

namespace adif2tabulon {

class TForm1 : public WindowControls {
  // First, so that COM is there before any control and stays until the last is gone.
  ComApartment com_;

 public:
  // Without dialogs given, the window uses the system's own.
  explicit TForm1(std::unique_ptr<OpenDialog> openDialog = nullptr,
                  std::unique_ptr<ErrorBox> errorBox = nullptr);
  ~TForm1() override;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  HWND Handle = nullptr;
  HWND Button1 = nullptr;
  HWND Memo1 = nullptr;
  HWND Edit1 = nullptr;
  HWND Button2 = nullptr;
  HWND CheckBox1 = nullptr;
  HWND Edit2 = nullptr;
  HWND Label1 = nullptr;
  HWND Label2 = nullptr;
  HWND Status1 = nullptr;
  std::unique_ptr<OpenDialog> OpenDialog1;

  // What the program was given (UTF-8): files, converted as soon as the window has first been
  // shown (active or not), or "--follow" and the files it follows from then on; `programFolder`
  // is where the program's own file lies.
  void StartWith(const std::vector<std::string>& arguments, const std::string& programFolder);

  // Shows the window as `how` says (ShowWindow's values: minimized, without the focus...); the
  // first time, the files it was given are converted or followed once the showing is over,
  // whether or not the window is ever activated.
  void Show(int how);

  // Creates the run state; the window calls it on its first activation only.
  void FormActivate();
  // Lets the user choose an ADIF file, converts it and writes the logs.
  void Button1Click();
  // Ends the program; nothing is written.
  void Button2Click();

  // The run state, once the window has been activated.
  const std::optional<RunState>& CurrentRunState() const { return logic_.CurrentRunState(); }

  // Places the form and every control for `dpi` dots per inch: the design's pixels scaled by
  // dpi/96, as the system scales a form.
  void ScaleTo(UINT dpi);

  // The tooltip the window shows over `control`, as the tooltip control holds it.
  std::wstring HintOf(HWND control) const;

  // The second path box, shown as the first WSJT-X log's path shows it.
  void ShowWsjtxPath();

  // WindowControls, for the window logic.
  void SetCsvPath(const std::string& path) override;
  bool WsjtxFormatTicked() const override;
  void SetWsjtxPath(const std::string& path) override;
  std::u16string_view RecordBoxLineBreak() const override { return u"\r\n"; }
  void ClearRecordBox() override;
  void ExpectRecordText(std::uintmax_t characters) override;
  void AppendToRecordBox(std::u16string_view text) override;
  void RecordBoxFilled() override;
  void ShowLastRecord() override;
  void SetStatus(std::u16string_view line, std::u16string_view details) override;
  void SetCaption(std::u16string_view caption) override;
  void RepaintNow() override;
  void HandleMessagesWhileBusy() override;
  void ShowBusyCursor() override;
  void RestoreCursor() override;

 private:
  static constexpr DWORD kFormStyle =
      WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  static constexpr int kFontHeight = -11;  // "MS Sans Serif" 8 point at 96 dots per inch

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam,
                                     LPARAM lParam) noexcept;
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateControls();
  HWND& HandleOf(layout::Name name);
  // Moves the window to `wanted`, or just far enough from it to be wholly on that screen.
  void KeepOnScreen(POINT wanted);
  // The boundary's last step: shows what a handler failed with.
  void ShowError(const std::string& text) noexcept;
  void AddHint(HWND control, const std::wstring& hint);
  void PressFocusedButton();
  void DropFiles(HDROP drop);
  // Where Edit2 overlaps Edit1, Edit2 is drawn.
  void ClipEdit1UnderEdit2();

  UINT dpi_ = 96;
  HFONT font_ = nullptr;
  HWND hints_ = nullptr;
  HWND lastFocus_ = nullptr;
  HCURSOR cursorBeforeBusy_ = nullptr;
  bool busy_ = false;
  bool shownOnce_ = false;
  RecordBoxFill recordBox_{Memo1};
  std::unique_ptr<ErrorBox> errorBox_;
  WindowLogic logic_;
};

}  // namespace adif2tabulon
