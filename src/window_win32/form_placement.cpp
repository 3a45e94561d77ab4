// Where the form and its controls stand, at every scale and on every screen.

#include "window_win32/Unit1.h"

#include <limits>

#include "window/form_layout.h"
#include "window/form_scale.h"
#include "window_win32/control_kinds.h"
#include "window_win32/last_error.h"

namespace adif2tabulon {

// Works from the design's numbers, not from the present places, so repeated changes of scale add
// up no rounding. The controls must already exist.
void TForm1::ScaleTo(UINT dpi) {
  dpi_ = dpi;
  const Scale scale = DpiScale(static_cast<int>(dpi));
  // A negative height asks for the height of the characters without their internal leading: -11 at
  // 96 dots per inch becomes -22 at 192.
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
    // The next entry in the table limits a label's growth, so a label must never be the table's
    // last control. The others get a limit far beyond any screen, halved so that sums with it do
    // not overflow.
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
  // Controls use the font they are given without copying it, so the old one goes only after each
  // has received the new one.
  if (font_ != nullptr) DeleteObject(font_);
  font_ = font;
  const Size client = Scaled(Size{layout::kClientWidth, layout::kClientHeight}, scale);
  // The frame and title bar extend the rectangle to negative left and top values, hence the
  // subtractions below.
  RECT outer{0, 0, client.width, client.height};
  AdjustWindowRectExForDpi(&outer, kFormStyle, FALSE, 0, dpi);
  SetWindowPos(Handle, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The clipping region is in pixels and does not scale with the window, so it is cut anew after
  // each placement.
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
  // The work area leaves out the taskbar, and on a second screen its left and top may be other
  // than zero, even negative.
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
  // Region coordinates count from Edit1's own corner: with tops at 100 and 115, its first 15 rows
  // stay visible.
  HRGN visible = CreateRectRgn(0, 0, edit1.right - edit1.left, edit2.top - edit1.top);
  // After a successful call the system owns the region, so it is not deleted here.
  if (visible == nullptr || SetWindowRgn(Edit1, visible, TRUE) == 0) {
    ThrowLastError("The path boxes could not be drawn");
  }
}

}  // namespace adif2tabulon
