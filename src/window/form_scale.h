#pragma once

// How the window follows the desktop: the whole layout grows by one factor, the desktop's dots
// per inch over 96 on Windows and as much more as every caption needs to fit its control, as the
// original toolkit scales a form. The window then stays where it was designed to open, unless
// that would leave part of it off the screen. Plain whole numbers, so both toolkits share it.

#include <span>

namespace adif2tabulon {

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A factor as a fraction, so that the design's pixels scale without rounding until the end.
struct Scale {
  int numerator = 1;
  int denominator = 1;
  friend bool operator==(const Scale&, const Scale&) = default;
};

// The scale of a desktop at `dpi` dots per inch, the design's being 96.
Scale DpiScale(int dpi);

// What one caption asks of its control.
struct CaptionNeed {
  Size control;  // the control's size before this scale
  Size text;     // the caption's size in the window's font
  Size chrome;   // what the control's frame or check mark takes, which does not grow
};

// The smallest factor, never below `base`, at which every caption fits its control once the
// control has been scaled by it and its edges rounded to whole pixels.
Scale FormScale(std::span<const CaptionNeed> needs, Scale base = {});

// `design` scaled by `scale`, rounded to the nearest whole pixel.
int Scaled(int design, Scale scale);
// Scaled by edges, so that controls that met still meet.
Rect Scaled(const Rect& design, Scale scale);
Size Scaled(const Size& design, Scale scale);

// Where a control placed at `placed` stands once its caption fits, as an auto-sized label of
// the original toolkit sizes itself: it grows to `needed` (the caption's size in the control's
// font plus what its frame or check mark takes) without shrinking, rightwards and downwards, but
// never past `rightLimit`, the start of the control it names: there it moves left instead.
Rect GrownToCaption(const Rect& placed, Size needed, int rightLimit);

// Where a window of `frame` size opens: at `design` when all of it fits into `available` there,
// otherwise moved just enough to fit, and to the top left of `available` when it is larger.
Point OnScreenPosition(Point design, Size frame, const Rect& available);

}  // namespace adif2tabulon
