#pragma once

// The form as operators know it, in pixels at its design size (96 dots per inch): where it
// opens, its client area, and each control's place, caption and tooltip. Both windows are built
// from this, each with its toolkit's controls.

#include <string_view>

namespace adif2tabulon::layout {

struct Control {
  int left;
  int top;
  int width;
  int height;
  std::u16string_view caption;
  std::u16string_view hint;  // empty: the control shows no tooltip
};

inline constexpr std::u16string_view kFormCaption = u"ADIF to Tabulon Log File Conversion";
inline constexpr int kFormLeft = 192;
inline constexpr int kFormTop = 124;
// The client area of a 526 x 374 window on Windows, which the controls' positions assume.
inline constexpr int kClientWidth = 510;
inline constexpr int kClientHeight = 335;

// In the order of tabs.
inline constexpr Control kButton1{
    80,
    8,
    145,
    25,
    u"Select  and convert ADI file",
    u"Select and convert then output a CSV file from the ADIF source"};
inline constexpr Control kMemo1{80, 104, 401, 217, u"", u"The converted file data appears here"};
inline constexpr Control kEdit1{80, 40,  401,
                                21, u"", u"This contains the CSV filename plus folder information"};
inline constexpr Control kButton2{448, 8, 41, 17, u"Exit", u"Close the application"};
inline constexpr Control kCheckBox1{
    256, 8, 97, 17, u"WSJT-X format", u"Create a WSJTX.LOG file  in addition to the CSV file"};
// Overlaps the lower five pixels of Edit1 once it is shown.
inline constexpr Control kEdit2{
    80, 56, 401, 21, u"", u"This contains the WSJTX Log file name plus folder information"};
// What screen readers call Edit2, which has no label beside it.
inline constexpr std::u16string_view kEdit2AccessibleName = u"WSJT-X log";
inline constexpr Control kLabel1{29, 44, 48, 13, u"Output file", u""};
inline constexpr Control kLabel2{24, 104, 52, 13, u"Processing", u""};

}  // namespace adif2tabulon::layout
