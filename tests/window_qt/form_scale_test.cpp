/*
 * Checks the arithmetic that sizes and places the window on plain numbers, so no window is opened.
 * The cases follow one path: what the captions need gives a factor, the factor scales the design's
 * rectangles, and the resulting frame is moved onto the screen when it would stick out.
 */
#include "window_qt/form_scale.h"

#include <gtest/gtest.h>

#include <vector>

namespace adif2tabulon {
namespace {

TEST(FormScale, IsOneWhileEveryCaptionFitsAndOtherwiseTheFactorTheTightestCaptionNeeds) {
  // Each need holds the control's size, its text's size and what the control adds around the text:
  // 143 + 2 fills 145 exactly.
  const CaptionNeed fitsWithRoom{{145, 25}, {100, 13}, {2, 2}};
  const CaptionNeed fitsExactly{{145, 25}, {143, 23}, {2, 2}};
  const CaptionNeed tooWide{{48, 13}, {59, 12}, {0, 0}};     // needs 59 + 1 for rounding of 48
  const CaptionNeed tooTall{{41, 17}, {20, 18}, {2, 2}};     // needs 20 + 1 of 17
  const CaptionNeed smallText{{97, 17}, {40, 10}, {19, 0}};  // would fit a smaller form
  struct Case {
    const char* name;
    std::vector<CaptionNeed> needs;
    double factor;
  };
  const Case cases[] = {
      {"all fit", {fitsWithRoom, smallText}, 1.0},
      {"fits to the pixel", {fitsExactly}, 1.0},
      {"a label too wide", {fitsWithRoom, tooWide, smallText}, 60.0 / 48},
      {"a button too low", {tooTall, fitsWithRoom}, 21.0 / 17},
      {"the tightest wins", {tooTall, tooWide}, 60.0 / 48},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(FormScale(c.needs), c.factor) << c.name;
  }
}

TEST(FormScale, ScalesEdgesSoThatControlsThatMetStillMeet) {
  EXPECT_EQ(Scaled(QRect(80, 40, 401, 21), 1.0), QRect(80, 40, 401, 21));
  // Edges are rounded, not widths: 80 + 401 = 481 becomes 721.5, rounded to 722, and less the left
  // edge 120 that leaves 602.
  EXPECT_EQ(Scaled(QRect(80, 40, 401, 21), 1.5), QRect(120, 60, 602, 32));
  // Edit2 covers the lower five pixels of Edit1; scaled, they still overlap by the same share.
  const QRect edit1 = Scaled(QRect(80, 40, 401, 21), 1.37);
  const QRect edit2 = Scaled(QRect(80, 56, 401, 21), 1.37);
  EXPECT_EQ(edit1.bottom() + 1 - edit2.top(), 7);
  // A label that ends three pixels before its box still does.
  EXPECT_EQ(Scaled(QRect(29, 44, 48, 13), 1.0).right() + 1, 77);
  EXPECT_EQ(Scaled(QSize(510, 335), 1.75), QSize(893, 586));
}

TEST(FormScale, KeepsTheDesignPositionUnlessPartOfTheWindowWouldBeOffTheScreen) {
  const QPoint design(192, 124);
  const QRect laptop(0, 0, 1280, 770);  // 1280 x 800 with a panel at the bottom
  struct Case {
    const char* name;
    QSize frame;
    QRect available;
    QPoint position;
  };
  // The frame moves up or left by just what sticks out: 770 - 709 = 61, and 1280 - 1200 = 80. With
  // the panel at the top the area ends at 30 + 770 = 800, hence 91.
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
