/*
 * Drives the real form through Qt's events and reads the results off its controls. The layout and
 * accessibility tests build a bare form, some under a desktop font of their own; the others run in
 * a fixture that hands the form a scripted open dialog and a recording message box, so that no
 * test waits for a user. There a test queues the dialog's answer, clicks, presses a key or drops
 * files, then compares the controls, the recorded messages, the run's record count or the files in
 * the work folder.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <filesystem>
#include <limits>

#include "support/stand_in_dialogs.h"
#include "support/temporary_folder.h"
#include "window_qt/Unit1.h"
#include "window_qt/dialogs.h"

namespace adif2tabulon {
namespace {

using testing::ScriptedOpenDialog;
using testing::TemporaryFolder;
using Names = std::vector<std::string>;

const std::filesystem::path kFixtures = ADIF2TABULON_FIXTURES;

QString Fixture(const char* name) { return QString::fromStdString((kFixtures / name).string()); }

// Takes the place of a modal box, which would hold the test until someone closed it. Failures and
// information are kept apart, so a test can demand that a report was opened and no failure shown;
// the titles are dropped.
class RecordingErrorBox : public ErrorBox {
 public:
  void Show(std::u16string_view, std::u16string_view text) override { texts << ToQString(text); }
  void ShowInformation(std::u16string_view, std::u16string_view text) override {
    information << ToQString(text);
  }
  QStringList texts;
  QStringList information;
};

// A window started in a fresh work folder, as if the program had been started there.
class WindowTest : public ::testing::Test {
 protected:
  // The pointers are taken before the moves, since the form owns both objects afterwards. The work
  // folder must be current before the activation, because the run takes its folder from the first
  // one.
  WindowTest() {
    auto dialog = std::make_unique<ScriptedOpenDialog>();
    auto box = std::make_unique<RecordingErrorBox>();
    openDialog = dialog.get();
    errorBox = box.get();
    QDir::setCurrent(QString::fromStdString(workFolder.Path().string()));
    form = std::make_unique<TForm1>(std::move(dialog), std::move(box));
    form->show();
    Activate();
  }
  // Runs before the members are destroyed, so the process has left the work folder by the time
  // TemporaryFolder goes.
  ~WindowTest() override { QDir::setCurrent(startFolder); }

  // Sent by hand, so the form has its run whether or not the platform reports an activation of its
  // own.
  void Activate() {
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(form.get(), &activate);
  }

  void Choose(const std::optional<QString>& file) {
    // The answer is queued first, because the click asks the dialog for it; no file stands for a
    // cancelled dialog.
    openDialog->choices.push_back(file ? std::optional(FileSystemBytes(*file)) : std::nullopt);
    form->Button1->click();
  }

  // Presses and releases `key` on the control that has the window's focus, as the keyboard does.
  void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focused = form->focusWidget();
    // A failed ASSERT leaves this helper but not the test that called it, which then goes on with
    // no key sent.
    ASSERT_NE(focused, nullptr);
    // A control that took Tab as typing would insert this text, which is how a test can see that
    // the record box did not.
    const QString text = key == Qt::Key_Tab ? "\t" : key == Qt::Key_Space ? " " : "";
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(focused, &press);
    // The release goes to the same control even if the press moved the focus. Space needs it: a Qt
    // button goes down on the press and clicks on the release.
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(focused, &release);
  }

  // Drags `files` over the window to `point` and drops them there, as the desktop does: the
  // window system hands the drag to the window, and Qt gives it to the control under the point,
  // or to the nearest of its parents that takes drops. Says whether the drop was taken.
  bool DropAt(const QPoint& point, const QStringList& files) {
    // Must outlive the three events below, which hold a pointer to it.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : files) urls << QUrl::fromLocalFile(file);
    data.setUrls(urls);
    // The handle is null until the form has a native window, which the fixture's show() gives it.
    // Sending to it instead of to a widget puts the choice of the receiving control under test as
    // well.
    QWindow* window = form->windowHandle();
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    // A refused enter ends the drag here, with no move or drop sent.
    if (!enter.isAccepted()) return false;
    QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &move);
    QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    return drop.isAccepted();
  }

  QString WorkPath(const std::string& name) const {
    return QString::fromStdString((workFolder.Path() / name).string());
  }

  // Read before the constructor's body changes the folder, so it is the one to go back to.
  QString startFolder = QDir::currentPath();
  TemporaryFolder workFolder;
  // This and errorBox point to objects the form owns, so they are valid while the form lives.
  ScriptedOpenDialog* openDialog;
  RecordingErrorBox* errorBox;
  // Declared last and so destroyed first, while the work folder still stands.
  std::unique_ptr<TForm1> form;
};

// The desktop's font, for as long as this lives.
class DesktopFont {
 public:
  // Must be built before the form whose layout it is to govern. Declared ahead of the form in a
  // test, it also outlives it and then puts the old font back.
  explicit DesktopFont(qreal points) : saved_(QApplication::font()) {
    QFont font = saved_;
    font.setPointSizeF(points);
    QApplication::setFont(font);
  }
  ~DesktopFont() { QApplication::setFont(saved_); }
  DesktopFont(const DesktopFont&) = delete;
  DesktopFont& operator=(const DesktopFont&) = delete;

 private:
  QFont saved_;
};

// Small enough that every caption fits its control as designed.
constexpr qreal kDesignSizedPoints = 6;

struct KnownControl {
  QWidget* widget;
  QRect design;
  QString text;
  QString hint;
};

// Rectangles are in design pixels, which the scaling test multiplies by the form's factor. The
// doubled spaces belong to the texts, which are compared character by character.
std::vector<KnownControl> KnownLayout(const TForm1& form) {
  return {
      {form.Button1,
       {80, 8, 145, 25},
       "Select  and convert ADI file",
       "Select and convert then output a CSV file from the ADIF source"},
      {form.Memo1, {80, 104, 401, 217}, "", "The converted file data appears here"},
      {form.Edit1, {80, 40, 401, 21}, "", "This contains the CSV filename plus folder information"},
      {form.Button2, {448, 8, 41, 17}, "Exit", "Close the application"},
      {form.CheckBox1,
       {256, 8, 97, 17},
       "WSJT-X format",
       "Create a WSJTX.LOG file  in addition to the CSV file"},
      {form.Edit2,
       {80, 56, 401, 21},
       "",
       "This contains the WSJTX Log file name plus folder information"},
      {form.Label1, {29, 44, 48, 13}, "Output file", ""},
      {form.Label2, {24, 104, 52, 13}, "Processing", ""},
  };
}

constexpr QPoint kDesignPosition(192, 124);
// The area inside the frame: QWidget::size() leaves the frame out, while pos() gives the frame's
// corner.
constexpr QSize kDesignClientSize(510, 335);

// The small font keeps the factor at exactly 1, so geometry can be compared for equality instead
// of within a rounding.
TEST(WindowLayout, AtTheDesignSizeShowsTheKnownLayoutExactly) {
  const DesktopFont font(kDesignSizedPoints);
  TForm1 form;
  form.show();
  EXPECT_EQ(form.ScaleFactor(), 1.0);
  for (const auto& c : KnownLayout(form)) {
    SCOPED_TRACE(c.text.toStdString() + c.hint.toStdString());
    EXPECT_EQ(c.widget->geometry(), c.design);
    EXPECT_EQ(c.widget->toolTip(), c.hint);
    QString text;
    // Each cast gives null for the other kinds of control, so one of the four sets the text;
    // QAbstractButton covers both the push buttons and the check box.
    if (auto* button = qobject_cast<QAbstractButton*>(c.widget)) text = button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(c.widget)) text = edit->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(c.widget)) text = memo->toPlainText();
    if (auto* label = qobject_cast<QLabel*>(c.widget)) text = label->text();
    EXPECT_EQ(text, c.text);
  }
  EXPECT_EQ(form.windowTitle(), "ADIF to Tabulon Log File Conversion");
  EXPECT_EQ(form.size(), kDesignClientSize);
  // Equal limits mean that the user cannot resize the window.
  EXPECT_EQ(form.minimumSize(), form.maximumSize());
  EXPECT_EQ(form.pos(), kDesignPosition);
  EXPECT_FALSE(form.Edit2->isVisible());
  EXPECT_EQ(form.Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(form.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(form.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

// What is left of a caption's control once its text is drawn, by the style's own measure.
QSize RoomLeft(QWidget* control, const QString& caption) {
  // Labels enter neither branch below and keep their whole rectangle as room for the text.
  QRect contents = control->rect();
  QStyleOptionButton option;
  option.initFrom(control);
  if (auto* button = qobject_cast<QPushButton*>(control)) {
    // Some styles draw a wider border around a button that can become the default, which leaves
    // less room inside.
    if (button->autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
    contents = control->style()->subElementRect(QStyle::SE_PushButtonContents, &option, control);
  } else if (qobject_cast<QCheckBox*>(control) != nullptr) {
    contents = control->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, control);
  }
  const QFontMetrics metrics = control->fontMetrics();
  // Negative when the caption is cut: a text of 59 by 12 in contents of 48 by 13 leaves -11 by 1.
  return contents.size() - QSize(metrics.horizontalAdvance(caption), metrics.height());
}

TEST(WindowLayout, KeepsTheDesktopFontAndScalesTheWholeFormUntilEveryCaptionFits) {
  for (int points = 8; points <= 14; ++points) {
    SCOPED_TRACE(std::to_string(points) + " pt");
    const DesktopFont font(points);
    TForm1 form;
    form.show();
    EXPECT_EQ(form.font().pointSizeF(), points);
    const double factor = form.ScaleFactor();

    // One factor for every edge of every control and for the client area, give or take the
    // rounding to whole pixels.
    for (const auto& c : KnownLayout(form)) {
      SCOPED_TRACE(c.text.toStdString() + c.hint.toStdString());
      const QRect actual = c.widget->geometry();
      EXPECT_NEAR(actual.left(), c.design.left() * factor, 0.5);
      EXPECT_NEAR(actual.top(), c.design.top() * factor, 0.5);
      // The edge is left + width because QRect::right() is one less. Edges are compared rather
      // than widths, since a width carries the rounding of two edges. At a factor of 1.25,
      // Button1's right edge of 225 falls at 281.25 and lands on pixel 281, within the half
      // allowed.
      EXPECT_NEAR(actual.left() + actual.width(), (c.design.left() + c.design.width()) * factor,
                  0.5);
      EXPECT_NEAR(actual.top() + actual.height(), (c.design.top() + c.design.height()) * factor,
                  0.5);
    }
    EXPECT_NEAR(form.width(), kDesignClientSize.width() * factor, 0.5);
    EXPECT_NEAR(form.height(), kDesignClientSize.height() * factor, 0.5);
    EXPECT_EQ(form.minimumSize(), form.maximumSize());

    // Every caption fits, and when the form had to grow, the tightest leaves no more than
    // rounding: a smaller factor would cut it.
    int tightest = std::numeric_limits<int>::max();
    // Keeps the smallest room in either direction over the captions, starting from the largest int
    // so that the first caption replaces it.
    for (const auto& [control, caption] : form.Captions()) {
      const QSize room = RoomLeft(control, caption);
      EXPECT_GE(room.width(), 0) << caption.toStdString();
      EXPECT_GE(room.height(), 0) << caption.toStdString();
      tightest = std::min({tightest, room.width(), room.height()});
    }
    // At factor 1 the room may be larger, as the form does not shrink for small text.
    if (factor > 1.0) {
      EXPECT_LE(tightest, 2);
    }
  }
}

TEST(WindowLayout, OpensAtTheDesignPositionOrMovedWhollyOntoTheScreen) {
  for (int points = 8; points <= 14; ++points) {
    SCOPED_TRACE(std::to_string(points) + " pt");
    const DesktopFont font(points);
    TForm1 form;
    form.show();
    // The available area leaves out desktop panels and the frame's rectangle includes the title
    // bar, so a title bar pushed under a panel would fail here.
    const QRect available = form.screen()->availableGeometry();
    const QRect frame = form.frameGeometry();
    // Along each side: wholly on the screen, or from its start when the window is larger.
    if (frame.width() <= available.width()) {
      EXPECT_GE(frame.left(), available.left());
      EXPECT_LE(frame.right(), available.right());
    } else {
      EXPECT_EQ(frame.left(), available.left());
    }
    if (frame.height() <= available.height()) {
      EXPECT_GE(frame.top(), available.top());
      EXPECT_LE(frame.bottom(), available.bottom());
    } else {
      EXPECT_EQ(frame.top(), available.top());
    }
  }
}

TEST(WindowAccessibility, ScreenReadersNameEveryControlThatTakesTheFocus) {
  TForm1 form;
  form.show();
  struct Expected {
    QWidget* control;
    QAccessible::Role role;
    QString name;
  };
  // Memo1 and Edit1 answer to the captions of Label2 and Label1. Edit2 has no label in the known
  // layout, so its name is found in no caption.
  const Expected expected[] = {
      {form.Button1, QAccessible::Button, "Select  and convert ADI file"},
      {form.Memo1, QAccessible::EditableText, "Processing"},
      {form.Edit1, QAccessible::EditableText, "Output file"},
      {form.Button2, QAccessible::Button, "Exit"},
      {form.CheckBox1, QAccessible::CheckBox, "WSJT-X format"},
      {form.Edit2, QAccessible::EditableText, "WSJT-X log"},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.name.toStdString());
    QAccessibleInterface* control = QAccessible::queryAccessibleInterface(e.control);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->role(), e.role);
    EXPECT_EQ(control->text(QAccessible::Name), e.name);
  }
  // Every control a user can reach has a name, nothing left over unnamed.
  for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // Hidden controls are among the children too, so Edit2 is checked. Labels take no focus and
    // are passed over, and asking for direct children alone keeps out the inner parts of a
    // control, such as the memo's viewport.
    if (child->focusPolicy() == Qt::NoFocus) continue;
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(child)->text(QAccessible::Name).isEmpty())
        << child->metaObject()->className();
  }
  // The captions a sighted user reads are unchanged.
  EXPECT_EQ(form.Label1->text(), "Output file");
  EXPECT_EQ(form.Label2->text(), "Processing");
}

TEST_F(WindowTest, TabAndShiftTabMoveThroughTheControlsInTheKnownOrder) {
  // Notes where the focus stands after each press, so the starting control is listed only if the
  // walk comes round to it. Six Tabs that end on Button1 show that the circle is closed.
  auto walk = [&](int key, Qt::KeyboardModifiers modifiers, int steps) {
    std::vector<QWidget*> visited;
    for (int i = 0; i < steps; ++i) {
      Press(key, modifiers);
      visited.push_back(form->focusWidget());
    }
    return visited;
  };
  form->Button1->setFocus();
  // Edit2 is hidden until the first WSJT-X log, so Tab passes it by.
  EXPECT_EQ(walk(Qt::Key_Tab, Qt::NoModifier, 6),
            (std::vector<QWidget*>{form->Memo1, form->Edit1, form->Button2, form->CheckBox1,
                                   form->Status1, form->Button1}));
  EXPECT_EQ(form->Memo1->toPlainText(), "");  // the memo typed no tab as focus passed through

  form->Edit2->show();
  form->Button1->setFocus();
  // Qt reports Shift+Tab as Key_Backtab. With Edit2 shown the circle has seven controls, and the
  // walk must be the forward order reversed, with Edit2 between Status1 and CheckBox1.
  EXPECT_EQ(walk(Qt::Key_Backtab, Qt::ShiftModifier, 7),
            (std::vector<QWidget*>{form->Status1, form->Edit2, form->CheckBox1, form->Button2,
                                   form->Edit1, form->Memo1, form->Button1}));
  EXPECT_EQ(form->Memo1->toPlainText(), "");
}

TEST_F(WindowTest, TabIntoTheRecordBoxPutsTheCaretAtTheStartWithoutSelecting) {
  Choose(Fixture("lowercase-tags.adi"));
  // Button1 comes just before Memo1 in the tab order, so a single Tab lands in the box.
  form->Button1->setFocus();
  Press(Qt::Key_Tab);
  ASSERT_EQ(form->focusWidget(), form->Memo1);
  EXPECT_EQ(form->Memo1->textCursor().position(), 0);
  EXPECT_FALSE(form->Memo1->textCursor().hasSelection());
  EXPECT_EQ(form->Memo1->horizontalScrollBar()->value(), 0);
  EXPECT_EQ(form->Memo1->verticalScrollBar()->value(), 0);
}

TEST_F(WindowTest, EnterAndReturnPressTheFocusedButton) {
  form->Button1->setFocus();
  // Queued by hand because Choose() would click the button itself, and here the key has to do it.
  openDialog->choices.push_back(FileSystemBytes(Fixture("one-record-per-line.adi")));
  Press(Qt::Key_Return);
  EXPECT_EQ(form->CurrentRunState()->RecordCount(), 1u);

  form->Button1->setFocus();
  openDialog->choices.push_back(FileSystemBytes(Fixture("comma-in-comment.adi")));
  // The keypad's Enter has a key code of its own in Qt, apart from Key_Return, and comes with the
  // keypad modifier.
  Press(Qt::Key_Enter, Qt::KeypadModifier);
  // The run adds up over conversions: one record from the first file and one from this.
  EXPECT_EQ(form->CurrentRunState()->RecordCount(), 2u);

  form->Button2->setFocus();
  Press(Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_FALSE(form->isVisible());
}

TEST_F(WindowTest, SpaceStillPressesTheFocusedButton) {
  form->Button2->setFocus();
  // Depends on the release that Press() sends, as the button does not click on the press alone.
  Press(Qt::Key_Space);
  EXPECT_FALSE(form->isVisible());
}

TEST_F(WindowTest, ConvertsTheChosenFileAndShowsWhatItWrote) {
  form->CheckBox1->setChecked(true);
  Choose(Fixture("lowercase-tags.adi"));

  EXPECT_EQ(errorBox->texts, QStringList{});
  // The box gives its text back with a bare \n between lines, although the records are handed to
  // it with \r\n between them.
  EXPECT_EQ(form->Memo1->toPlainText(),
            "2023-04-07,18:59:30,2023-04-07,19:00:30,KG4LKY,EM87,28.076249,FT8,+03,-11,,,Q2BBB,"
            "FN20xr,,,\n2023-04-08,01:02:00,,,Q1AAA,,,SSB,,,,,Q2BBB,,,,");
  EXPECT_EQ(form->Edit1->text(), WorkPath("Tabulon_local_log Q2BBB.csv"));
  EXPECT_TRUE(form->Edit2->isVisible());
  EXPECT_EQ(form->Edit2->text(), WorkPath("Q2BBB WSJTX.LOG"));
  // The busy cursor is gone once the conversion is.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(WindowTest, UntickingTheOptionLeavesTheSecondPathShown) {
  form->CheckBox1->setChecked(true);
  Choose(Fixture("one-record-per-line.adi"));
  form->CheckBox1->setChecked(false);
  // This log goes to a CSV file of another name, so Edit1 must change while Edit2 keeps the path
  // from the ticked conversion.
  Choose(Fixture("trailing-remark.adi"));
  EXPECT_TRUE(form->Edit2->isVisible());
  EXPECT_EQ(form->Edit2->text(), WorkPath("Q2BBB WSJTX.LOG"));
  EXPECT_EQ(form->Edit1->text(), WorkPath("Tabulon_local_log Q2BBB_P.csv"));
  // With the option off, the second conversion adds a CSV log and no WSJT-X log.
  EXPECT_EQ(workFolder.FileNames(), (Names{"Q2BBB WSJTX.LOG", "Tabulon_local_log Q2BBB.csv",
                                           "Tabulon_local_log Q2BBB_P.csv"}));
}

TEST_F(WindowTest, ExitEndsTheProgramWithoutWriting) {
  // No file was chosen and the work folder starts empty, so a log found there afterwards could
  // come only from the exit.
  form->Button2->click();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(workFolder.FileNames(), Names{});
}

TEST_F(WindowTest, AFileDroppedAnywhereOnTheWindowConverts) {
  // Ticked so that the first drop, on the record box, brings Edit2 into view before its own turn
  // comes.
  form->CheckBox1->setChecked(true);
  struct Place {
    const char* name;
    QWidget* control;  // null for the window's bare face
  };
  // The order matters for Edit2, which is hidden until a drop has converted. It then overlaps the
  // lower part of Edit1, but at the design size Edit1's centre lies at y 50, above Edit2's top at
  // 56, so a drop on either centre reaches the box it names.
  const Place places[] = {
      {"record box", form->Memo1},      {"output file box", form->Edit1},
      {"WSJT-X file box", form->Edit2}, {"select button", form->Button1},
      {"option", form->CheckBox1},      {"label", form->Label2},
      {"bare face", nullptr},
  };
  // Also numbers the files and ends the calls, Q1AA0 to Q1AA6. The record declares a call of five
  // characters, so more than ten places would need another length.
  std::size_t converted = 0;
  TemporaryFolder logs;
  for (const auto& place : places) {
    SCOPED_TRACE(place.name);
    // At the design size the bare point is (25, 301): left of Memo1, which starts at 80, and below
    // Label2, which ends at 117.
    const QPoint point = place.control ? place.control->geometry().center()
                                       : QPoint(form->width() / 20, form->height() * 9 / 10);
    // A contact of its own for each drop: one the run holds already is not added again.
    const std::string log =
        logs.Write(std::to_string(converted) + ".adi",
                   "<CALL:5>Q1AA" + std::to_string(converted) +
                       " <QSO_DATE:8>20240102 <STATION_CALLSIGN:5>Q2BBB <EOR>\n");
    EXPECT_TRUE(DropAt(point, {QString::fromStdString(log)}));
    // Raised before the comparison, as this drop must have added one record to the same run.
    EXPECT_EQ(form->CurrentRunState()->RecordCount(), ++converted);
    EXPECT_EQ(errorBox->texts, QStringList{});
    // A text control's own handling of a drop would insert the file's URL, which begins with
    // file:, instead of converting the file.
    EXPECT_FALSE(form->Memo1->toPlainText().contains("file:"))
        << form->Memo1->toPlainText().toStdString();
    EXPECT_EQ(form->Edit1->text(), WorkPath("Tabulon_local_log Q2BBB.csv"));
    EXPECT_EQ(form->Edit2->text(), WorkPath("Q2BBB WSJTX.LOG"));
  }
}

TEST_F(WindowTest, TheStatusLineSaysWhatTheLogGaveAndEnterOnItOpensTheWholeOfIt) {
  Choose(Fixture("impossible-dates-and-times.adi"));
  const QString line =
      "impossible-dates-and-times.adi: 3 contacts kept, 1 already in the log, 0 records skipped "
      "for having no date. 6 dates or times that cannot be real; the first: Line 2, QSO_DATE "
      "20240231";
  EXPECT_EQ(form->Status1->text(), line);
  EXPECT_TRUE(form->Status1->toolTip().startsWith(line + "\n\nLine 2 of "));
  EXPECT_TRUE(form->Status1->toolTip().endsWith(
      "Line 4 of impossible-dates-and-times.adi: TIME_OFF 123 is not a time of day"));
  // Screen readers name the line and read what it says.
  QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(form->Status1);
  ASSERT_NE(heard, nullptr);
  EXPECT_EQ(heard->text(QAccessible::Name), "Status");
  EXPECT_EQ(heard->text(QAccessible::Value), line);
  // Impossible dates do not stop a conversion, so they must not show up as a failure.
  EXPECT_EQ(errorBox->texts, QStringList{});

  form->Status1->setFocus();
  Press(Qt::Key_Return);
  // One Return opens one box, and it holds the tool tip's whole text, not just the line.
  EXPECT_EQ(errorBox->information, QStringList{form->Status1->toolTip()});
}

}  // namespace
}  // namespace adif2tabulon
