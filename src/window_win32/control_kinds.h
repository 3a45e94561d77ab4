#pragma once

// The kinds of control the form is made of, as the system's own controls, and what their
// captions need of the room the design gives them.

#include <windows.h>

#include <string_view>

#include "window/form_layout.h"
#include "window/form_scale.h"

namespace adif2tabulon {

struct WindowsControl {
  const wchar_t* className;
  DWORD style;
  DWORD extendedStyle;
};

WindowsControl ControlOf(layout::Kind kind);

// The program's own module, which the form and its controls are made in.
HINSTANCE ThisModule();

// Each control's identifier, as its WM_COMMAND messages carry it.
int IdOf(layout::Name name);

Rect DesignPlace(const layout::Control& design);

// What a control's frame or check mark takes from the room for its caption.
Size ChromeOf(layout::Kind kind, UINT dpi);

// Measures captions in a font, as the controls will draw them.
class Measure {
 public:
  Measure(HWND window, HFONT font);
  ~Measure();
  Measure(const Measure&) = delete;
  Measure& operator=(const Measure&) = delete;

  Size Extent(std::u16string_view caption) const;

 private:
  HWND window_;
  HDC dc_;
  HGDIOBJ before_ = nullptr;
};

}  // namespace adif2tabulon
