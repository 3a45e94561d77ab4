/*
 * Checks the arithmetic that fits the form to its captions and the screen. The tests follow a
 * form's way: a scale is chosen from what the captions need, edges are scaled by it, single
 * controls grow for their text, and the window is placed. Tables hold the cases, each worked out
 * in whole pixels.
 */
#include "window/form_scale.h"

#include <gtest/gtest.h>

#include <vector>

namespace adif2tabulon {
namespace {

TEST(FormScale, IsTheBaseWhileEveryCaptionFitsAndOtherwiseTheFactorTheTightestCaptionNeeds) {
  // Each need holds the control's size, the caption's size and the room to be left around it. Here
  // 143 + 2 = 145 and 23 + 2 = 25 fit exactly.
  const CaptionNeed fitsWithRoom{{145, 25}, {100, 13}, {2, 2}};
  const CaptionNeed fitsExactly{{145, 25}, {143, 23}, {2, 2}};
  const CaptionNeed tooWide{{48, 13}, {59, 12}, {0, 0}};     // needs 59 + 1 for rounding of 48
  const CaptionNeed tooTall{{41, 17}, {20, 18}, {2, 2}};     // needs 20 + 1 of 17
  const CaptionNeed smallText{{97, 17}, {40, 10}, {19, 0}};  // would fit a smaller form
  const CaptionNeed wideAt150{{48, 13}, {73, 12}, {0, 0}};   // 72 pixels at 150 %: one short
  struct Case {
    const char* name;
    std::vector<CaptionNeed> needs;
    Scale base;
    Scale factor;
  };
  // With both tight captions, 60/48 = 1.25 beats 21/17, about 1.24, so the wider need wins.
  const Case cases[] = {
      {"all fit", {fitsWithRoom, smallText}, {}, {1, 1}},
      {"fits to the pixel", {fitsExactly}, {}, {1, 1}},
      {"a label too wide", {fitsWithRoom, tooWide, smallText}, {}, {60, 48}},
      {"a button too low", {tooTall, fitsWithRoom}, {}, {21, 17}},
      {"the tightest wins", {tooTall, tooWide}, {}, {60, 48}},
      {"fits at the desktop's scale", {tooWide}, DpiScale(144), {144, 96}},
      {"too wide even at the desktop's scale", {wideAt150}, DpiScale(144), {74, 48}},
  };
  for (const auto& c : cases) {
    const Scale factor = FormScale(c.needs, c.base);
    // Cross-multiplying compares the ratios exactly, so an equal fraction in other terms, such as
    // 5/4 for 60/48, passes as well.
    EXPECT_EQ(factor.numerator * c.factor.denominator, c.factor.numerator * factor.denominator)
        << c.name;
  }
}

TEST(FormScale, ScalesEdgesSoThatControlsThatMetStillMeet) {
  EXPECT_EQ(Scaled(Rect{80, 40, 401, 21}, Scale{}), (Rect{80, 40, 401, 21}));
  // Edges are scaled, not widths: the right edge 80 + 401 = 481 becomes 721.5, rounded to 722, and
  // 722 - 120 gives 602.
  EXPECT_EQ(Scaled(Rect{80, 40, 401, 21}, DpiScale(144)), (Rect{120, 60, 602, 32}));
  // Edit2 covers the lower five pixels of Edit1; scaled, they still overlap by the same share.
  const Rect edit1 = Scaled(Rect{80, 40, 401, 21}, Scale{137, 100});
  const Rect edit2 = Scaled(Rect{80, 56, 401, 21}, Scale{137, 100});
  // The bottom 61 scales to 83.57, rounded to 84, and the top 56 to 76.72, rounded to 77: 84 - 77
  // = 7.
  EXPECT_EQ(edit1.top + edit1.height - edit2.top, 7);
  // A label that ends three pixels before its box still does.
  const Rect label = Scaled(Rect{29, 44, 48, 13}, Scale{});
  EXPECT_EQ(label.left + label.width, 77);
  EXPECT_EQ(Scaled(Size{510, 335}, Scale{7, 4}), (Size{893, 586}));
  // Halves round away from zero, as the system's own scaling does.
  EXPECT_EQ(Scaled(1, Scale{1, 2}), 1);
  EXPECT_EQ(Scaled(-1, Scale{1, 2}), -1);
  EXPECT_EQ(Scaled(-11, DpiScale(120)), -14);
}

TEST(FormScale, ACaptionGrowsItsControlButNeverUnderTheControlItNames) {
  const Rect label{36, 55, 60, 16};  // Label1 at 120 dots per inch; Edit1 starts at 100
  struct Case {
    const char* name;
    Size needed;
    int rightLimit;
    Rect grown;
  };
  // A width of 70 from 36 would end at 106, past the limit of 100, so the left edge moves to 100 -
  // 70 = 30. The limit 1 << 30 is too far off to matter.
  const Case cases[] = {
      {"fits: unchanged", {58, 15}, 100, label},
      {"wider, into the gap before its box", {62, 15}, 100, {36, 55, 62, 16}},
      {"wider than the gap: moves left", {70, 15}, 100, {30, 55, 70, 16}},
      {"taller", {60, 18}, 100, {36, 55, 60, 18}},
      {"a button with nothing it names", {250, 30}, 1 << 30, {36, 55, 250, 30}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GrownToCaption(label, c.needed, c.rightLimit), c.grown) << c.name;
  }
}

TEST(FormScale, KeepsTheDesignPositionUnlessPartOfTheWindowWouldBeOffTheScreen) {
  const Point design{192, 124};
  const Rect laptop{0, 0, 1280, 770};  // 1280 x 800 with a panel at the bottom
  struct Case {
    const char* name;
    Size frame;
    Rect available;
    Point position;
  };
  // A window moves only as far as it must: 709 high on 770 leaves 770 - 709 = 61 for the top,
  // while the left stays at 192. With the panel at the top, the area ends at 30 + 770 = 800, which
  // gives 91. A window larger than the area starts at its top left corner.
  const Case cases[] = {
      {"design size", {526, 374}, laptop, design},
      {"fits to the pixel", {1088, 646}, laptop, design},
      {"too tall at factor 2", {1036, 709}, laptop, {192, 61}},
      {"too wide and too tall", {1200, 700}, laptop, {80, 70}},
      {"larger than the screen", {1400, 900}, laptop, {0, 0}},
      {"panel at the top and left", {1036, 709}, {60, 30, 1220, 770}, {192, 91}},
      {"screen right of the first", {600, 400}, {1280, 0, 1920, 1050}, {1280, 124}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OnScreenPosition(design, c.frame, c.available), c.position) << c.name;
  }
}

}  // namespace
}  // namespace adif2tabulon
