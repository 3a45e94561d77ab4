/*
 * Works out, in whole numbers, how large the form and its controls become and where they stand.
 * FormScale starts from a base such as DpiScale gives and raises it to the largest factor a
 * caption asks for; the Scaled overloads then apply that factor. GrownToCaption and
 * OnScreenPosition work on sizes already scaled.
 */
#include "window/form_scale.h"

#include <algorithm>
#include <cstdint>

namespace adif2tabulon {
namespace {

constexpr int kDesignDpi = 96;
// Rounding both edges of a scaled control can take up to one pixel off its size.
constexpr int kRoundingLoss = 1;

// Compares by cross-multiplying, which avoids division and its rounding but holds only for
// positive denominators.
bool Larger(Scale a, Scale b) {
  return std::int64_t{a.numerator} * b.denominator > std::int64_t{b.numerator} * a.denominator;
}

// The factor at which `length` grows to hold `needed`, or `base` when it already does.
Scale FactorFor(int needed, int length, Scale base) {
  if (needed <= Scaled(length, base)) return base;
  // With 100 needed, a length of 97 and base 1/1, the factor is 101/97: the control scales to 101
  // and still holds 100 if rounding its edges costs a pixel.
  return {needed + kRoundingLoss, length};
}

int OnScreenStart(int design, int length, int availableStart, int availableLength) {
  // The outer max decides when the window is longer than the space: its start stays visible and
  // its far end runs over.
  return std::max(availableStart, std::min(design, availableStart + availableLength - length));
}

}  // namespace

Scale DpiScale(int dpi) { return {dpi, kDesignDpi}; }

Scale FormScale(std::span<const CaptionNeed> needs, Scale base) {
  Scale factor = base;
  for (const CaptionNeed& need : needs) {
    for (const Scale candidate :
         {FactorFor(need.text.width + need.chrome.width, need.control.width, base),
          FactorFor(need.text.height + need.chrome.height, need.control.height, base)}) {
      if (Larger(candidate, factor)) factor = candidate;
    }
  }
  return factor;
}

int Scaled(int design, Scale scale) {
  // Rounded half away from zero, in 64 bits so that no factor overflows.
  const std::int64_t product = std::int64_t{design} * scale.numerator;
  const std::int64_t half = scale.denominator / 2;
  // Division truncates toward zero, so negatives are rounded as positives and negated: at 120/96,
  // 2 gives 3 and -2 gives -3.
  return static_cast<int>(product >= 0 ? (product + half) / scale.denominator
                                       : -((-product + half) / scale.denominator));
}

Rect Scaled(const Rect& design, Scale scale) {
  const int left = Scaled(design.left, scale);
  const int top = Scaled(design.top, scale);
  // The size is the gap between rounded edges: at 120/96 a control at 2, 2 wide, has edges 3 and 5
  // and stays 2 wide, though 2 alone scales to 3.
  return {left, top, Scaled(design.left + design.width, scale) - left,
          Scaled(design.top + design.height, scale) - top};
}

Size Scaled(const Size& design, Scale scale) {
  const Rect scaled = Scaled(Rect{0, 0, design.width, design.height}, scale);
  return {scaled.width, scaled.height};
}

Rect GrownToCaption(const Rect& placed, Size needed, int rightLimit) {
  Rect grown = placed;
  grown.width = std::max(placed.width, needed.width);
  grown.height = std::max(placed.height, needed.height);
  // With a limit of 80, a control at 24 grown to 60 wide moves to 20.
  grown.left = std::min(placed.left, rightLimit - grown.width);
  return grown;
}

Point OnScreenPosition(Point design, Size frame, const Rect& available) {
  return {OnScreenStart(design.x, frame.width, available.left, available.width),
          OnScreenStart(design.y, frame.height, available.top, available.height)};
}

}  // namespace adif2tabulon
