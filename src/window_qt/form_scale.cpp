/*
 * Computes the one factor by which the form grows for its captions, the scaled rectangles and the
 * opening position, as plain arithmetic without any shared state. FormScale picks the factor,
 * which Scaled then applies to edges rather than to lengths.
 */
#include "window_qt/form_scale.h"

#include <algorithm>
#include <cmath>

namespace adif2tabulon {
namespace {

// Rounding both edges of a scaled control can take up to one pixel off its size.
constexpr int kRoundingLoss = 1;

double FactorFor(int needed, int designLength) {
  if (needed <= designLength) return 1.0;  // fits at the design size, where nothing is rounded
  // A caption needing 90 pixels in a control of 75 gives 91 / 75, about 1.213: edges 10 and 85
  // become 12 and 103, which leaves 91.
  return static_cast<double>(needed + kRoundingLoss) / designLength;
}

int ScaledEdge(int edge, double factor) { return static_cast<int>(std::lround(edge * factor)); }

int OnScreenStart(int designStart, int length, int availableStart, int availableLength) {
  // In 0 to 1000, a start of 200 with length 900 moves to 100. With length 1200 the inner result
  // is -200, and the outer max brings it back to 0.
  return std::max(availableStart, std::min(designStart, availableStart + availableLength - length));
}

}  // namespace

// Without any captions the factor stays 1.
double FormScale(std::span<const CaptionNeed> needs) {
  double factor = 1.0;
  for (const CaptionNeed& need : needs) {
    const QSize room = need.text + need.chrome;
    factor = std::max({factor, FactorFor(room.width(), need.control.width()),
                       FactorFor(room.height(), need.control.height())});
  }
  return factor;
}

QRect Scaled(const QRect& design, double factor) {
  const int left = ScaledEdge(design.left(), factor);
  const int top = ScaledEdge(design.top(), factor);
  // The far edge is left plus width because QRect::right() is one less. At 1.25 an edge at 85
  // becomes 106 both for the control ending there and for the one starting there.
  return QRect(left, top, ScaledEdge(design.left() + design.width(), factor) - left,
               ScaledEdge(design.top() + design.height(), factor) - top);
}

QSize Scaled(const QSize& design, double factor) {
  return Scaled(QRect(QPoint(0, 0), design), factor).size();
}

QPoint OnScreenPosition(const QPoint& designPosition, const QSize& frameSize,
                        const QRect& available) {
  return QPoint(
      OnScreenStart(designPosition.x(), frameSize.width(), available.x(), available.width()),
      OnScreenStart(designPosition.y(), frameSize.height(), available.y(), available.height()));
}

}  // namespace adif2tabulon
