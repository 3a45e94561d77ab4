#pragma once

// How the window follows the desktop: the desktop's font is kept, and the whole layout grows by
// one factor until every caption fits its control, as the original toolkit scales a form whose
// font differs from the one it was designed with. The window then stays where it was designed
// to open, unless that would leave part of it off the screen.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <span>

namespace adif2tabulon {

// What one caption asks of its control at the design size.
struct CaptionNeed {
  QSize control;  // the control's design size
  QSize text;     // the caption's size in the window's font
  QSize chrome;   // what the control's frame or check mark takes, which does not grow
};

// The smallest factor, and never below 1, at which every caption fits its control once the
// control's edges have been scaled and rounded to whole pixels.
double FormScale(std::span<const CaptionNeed> needs);

// `design` with its edges scaled by `factor`, so that controls that met still meet.
QRect Scaled(const QRect& design, double factor);
QSize Scaled(const QSize& design, double factor);

// Where a window of `frameSize` opens: at `designPosition` when all of it fits into `available`
// there, otherwise moved just enough to fit, and to the top left of `available` when it is
// larger than that.
QPoint OnScreenPosition(const QPoint& designPosition, const QSize& frameSize,
                        const QRect& available);

}  // namespace adif2tabulon
