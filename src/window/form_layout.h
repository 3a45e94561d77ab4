#pragma once

// The form as operators know it, in pixels at its design size (96 dots per inch): where it
// opens, its client area, and each control's kind, place, caption and tooltip, in the order both
// windows make them. Each toolkit loops over this table with its own controls.

#include <array>
#include <string_view>

namespace adif2tabulon::layout {

enum class Kind { Button, CheckBox, Edit, Memo, Label, Status };

// Names each control, for the toolkits to find their own control for it. Both windows' forms
// (TForm1) call their controls by these names, the names the form is documented by:
//   Button1    the "Select  and convert ADI file" button
//   Memo1      the record box, where the converted records appear
//   Edit1      the CSV log's path
//   Edit2      the WSJT-X log's path, hidden until the first WSJT-X log is written
//   CheckBox1  the "WSJT-X format" option, for a WSJT-X log beside the CSV log
//   Button2    the "Exit" button
//   Label1     "Output file", beside Edit1
//   Label2     "Processing", beside Memo1
//   Status1    the status line: what the last conversion gave, what following is doing
enum class Name { Button1, Memo1, Edit1, Button2, CheckBox1, Edit2, Label1, Label2, Status1 };

struct Control {
  Name name;
  Kind kind;
  int left;
  int top;
  int width;
  int height;
  std::u16string_view caption;
  std::u16string_view hint;  // empty: the control shows no tooltip
  bool shownAtStart = true;
};

inline constexpr std::u16string_view kFormCaption = u"ADIF to Tabulon Log File Conversion";
inline constexpr int kFormLeft = 192;
inline constexpr int kFormTop = 124;
// The client area of a 526 x 374 window on Windows, which the controls' positions assume.
inline constexpr int kClientWidth = 510;
inline constexpr int kClientHeight = 335;
// What the frame of that window adds to its client area. A desktop's own frame is known only
// once the window is shown, so a window is placed on the screen as if it had this one.
inline constexpr int kFrameWidth = 526 - kClientWidth;
inline constexpr int kFrameHeight = 374 - kClientHeight;

inline constexpr Control kButton1{
    Name::Button1,
    Kind::Button,
    80,
    8,
    145,
    25,
    u"Select  and convert ADI file",
    u"Select and convert then output a CSV file from the ADIF source"};
inline constexpr Control kMemo1{
    Name::Memo1, Kind::Memo, 80, 104, 401, 217, u"", u"The converted file data appears here"};
inline constexpr Control kEdit1{
    Name::Edit1, Kind::Edit, 80,  40,
    401,         21,         u"", u"This contains the CSV filename plus folder information"};
inline constexpr Control kButton2{Name::Button2,           Kind::Button, 448, 8, 41, 17, u"Exit",
                                  u"Close the application"};
inline constexpr Control kCheckBox1{Name::CheckBox1,
                                    Kind::CheckBox,
                                    256,
                                    8,
                                    97,
                                    17,
                                    u"WSJT-X format",
                                    u"Create a WSJTX.LOG file  in addition to the CSV file"};
// Hidden until the first WSJT-X log is written; then it overlaps the lower five pixels of Edit1.
inline constexpr Control kEdit2{
    Name::Edit2, Kind::Edit, 80,  56,
    401,         21,         u"", u"This contains the WSJTX Log file name plus folder information",
    false};
// What screen readers call Edit2, which has no label beside it.
inline constexpr std::u16string_view kEdit2AccessibleName = u"WSJT-X log";
inline constexpr Control kLabel1{Name::Label1, Kind::Label, 29, 44, 48, 13, u"Output file", u""};
inline constexpr Control kLabel2{Name::Label2, Kind::Label, 24, 104, 52, 13, u"Processing", u""};

// Added in the form's free band between the path boxes and the record box, which it spans from
// the "Processing" label to the "Exit" button: every designed control keeps its place and size.
// Read-only, it takes the focus, so that a keyboard reaches it and Enter opens its whole text.
inline constexpr Control kStatus1{Name::Status1, Kind::Status, 24, 80, 465, 21, u"", u""};
// What screen readers call the status line.
inline constexpr std::u16string_view kStatusAccessibleName = u"Status";

// Every control, in the order the windows make them: the order of tabs for those that take the
// focus (labels take none), with each label just before the box it names, which is where screen
// readers look for a box's name.
inline constexpr std::array<Control, 9> kControls{kButton1, kLabel2,    kMemo1, kLabel1, kEdit1,
                                                  kButton2, kCheckBox1, kEdit2, kStatus1};

// Made after Edit1 to follow it in the order of tabs, Edit2 must still be drawn over Edit1 where
// they overlap, as operators know the window.
inline constexpr Name kDrawnOver = Name::Edit2;
inline constexpr Name kDrawnUnder = Name::Edit1;

}  // namespace adif2tabulon::layout
