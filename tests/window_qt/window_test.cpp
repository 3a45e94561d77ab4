#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QUrl>
#include <deque>
#include <filesystem>

#include "support/temporary_folder.h"
#include "window_qt/Unit1.h"
#include "window_qt/dialogs.h"

namespace adif2tabulon {
namespace {

using testing::ReadBytes;
using testing::TemporaryFolder;
using Names = std::vector<std::string>;

const std::filesystem::path kFixtures = ADIF2TABULON_FIXTURES;

QString Fixture(const char* name) { return QString::fromStdString((kFixtures / name).string()); }

// Answers the file dialog with prepared choices; nullopt plays Cancel.
class ScriptedOpenDialog : public OpenDialog {
 public:
  std::optional<std::string> Execute(const std::string&) override {
    auto choice = choices.front();
    choices.pop_front();
    return choice;
  }
  std::deque<std::optional<std::string>> choices;
};

class RecordingErrorBox : public ErrorBox {
 public:
  void Show(std::u16string_view, std::u16string_view text) override { texts << ToQString(text); }
  QStringList texts;
};

// A window started in a fresh work folder, as if the program had been started there.
class WindowTest : public ::testing::Test {
 protected:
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
  ~WindowTest() override { QDir::setCurrent(startFolder); }

  void Activate() {
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(form.get(), &activate);
  }

  void Choose(const std::optional<QString>& file) {
    openDialog->choices.push_back(file ? std::optional(FileSystemBytes(*file)) : std::nullopt);
    form->Button1->click();
  }

  std::string Output(const std::string& name) const { return ReadBytes(workFolder.Path() / name); }
  QString WorkPath(const std::string& name) const {
    return QString::fromStdString((workFolder.Path() / name).string());
  }

  QString startFolder = QDir::currentPath();
  TemporaryFolder workFolder;
  ScriptedOpenDialog* openDialog;
  RecordingErrorBox* errorBox;
  std::unique_ptr<TForm1> form;
};

TEST_F(WindowTest, ShowsTheKnownLayout) {
  struct Control {
    QWidget* widget;
    QRect geometry;
    QString text;
    QString hint;
  };
  const Control controls[] = {
      {form->Button1,
       {80, 8, 145, 25},
       "Select  and convert ADI file",
       "Select and convert then output a CSV file from the ADIF source"},
      {form->Memo1, {80, 104, 401, 217}, "", "The converted file data appears here"},
      {form->Edit1,
       {80, 40, 401, 21},
       "",
       "This contains the CSV filename plus folder information"},
      {form->Button2, {448, 8, 41, 17}, "Exit", "Close the application"},
      {form->CheckBox1,
       {256, 8, 97, 17},
       "WSJT-X format",
       "Create a WSJTX.LOG file  in addition to the CSV file"},
      {form->Edit2,
       {80, 56, 401, 21},
       "",
       "This contains the WSJTX Log file name plus folder information"},
      {form->Label1, {29, 44, 48, 13}, "Output file", ""},
      {form->Label2, {24, 104, 52, 13}, "Processing", ""},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.text.toStdString() + c.hint.toStdString());
    EXPECT_EQ(c.widget->geometry(), c.geometry);
    EXPECT_EQ(c.widget->toolTip(), c.hint);
    QString text;
    if (auto* button = qobject_cast<QAbstractButton*>(c.widget)) text = button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(c.widget)) text = edit->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(c.widget)) text = memo->toPlainText();
    if (auto* label = qobject_cast<QLabel*>(c.widget)) text = label->text();
    EXPECT_EQ(text, c.text);
  }
  EXPECT_EQ(form->windowTitle(), "ADIF to Tabulon Log File Conversion");
  EXPECT_EQ(form->size(), QSize(510, 335));
  EXPECT_EQ(form->minimumSize(), form->maximumSize());
  EXPECT_FALSE(form->Edit2->isVisible());
  EXPECT_FALSE(form->CheckBox1->isChecked());
  EXPECT_FALSE(form->Memo1->isReadOnly());
  EXPECT_EQ(form->Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(form->Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(form->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(WindowTest, TabsThroughTheControlsInTheKnownOrder) {
  const std::vector<QWidget*> expected = {form->Button1, form->Memo1,     form->Edit1,
                                          form->Button2, form->CheckBox1, form->Edit2};
  std::vector<QWidget*> order;
  for (QWidget* widget = form->Button1; order.size() < expected.size();
       widget = widget->nextInFocusChain()) {
    if (std::find(expected.begin(), expected.end(), widget) != expected.end()) {
      order.push_back(widget);
    }
  }
  EXPECT_EQ(order, expected);
}

TEST_F(WindowTest, EveryCaptionFitsItsControl) {
  const QFontMetrics metrics(form->font());
  const std::pair<QWidget*, QString> captions[] = {{form->Button1, form->Button1->text()},
                                                   {form->Button2, form->Button2->text()},
                                                   {form->CheckBox1, form->CheckBox1->text()},
                                                   {form->Label1, form->Label1->text()},
                                                   {form->Label2, form->Label2->text()}};
  for (const auto& [control, text] : captions) {
    EXPECT_LE(metrics.horizontalAdvance(text), control->width()) << text.toStdString();
    EXPECT_LE(metrics.height(), control->height()) << text.toStdString();
  }
}

TEST_F(WindowTest, CreatesTheRunStateOnTheFirstActivationOnly) {
  ASSERT_TRUE(form->CurrentRunState());
  const std::string workFolderPath = workFolder.Path().string() + "/";
  EXPECT_EQ(form->CurrentRunState()->WorkFolder, workFolderPath);
  Choose(Fixture("one-record-per-line.adi"));

  TemporaryFolder elsewhere;
  QDir::setCurrent(QString::fromStdString(elsewhere.Path().string()));
  Activate();
  EXPECT_EQ(form->CurrentRunState()->WorkFolder, workFolderPath);
  EXPECT_EQ(form->CurrentRunState()->ConvertedLines.size(), 1u);
}

TEST_F(WindowTest, ConvertsTheChosenFileAndShowsWhatItWrote) {
  form->CheckBox1->setChecked(true);
  Choose(Fixture("lowercase-tags.adi"));

  EXPECT_EQ(errorBox->texts, QStringList{});
  EXPECT_EQ(form->Memo1->toPlainText(),
            "2023-04-07,18:59:30,2023-04-07,19:00:30,KG4LKY,EM87,28.076249,FT8,+03,-11,,,Q2BBB,"
            "FN20xr,,,\n2023-04-08,01:02:00,,,Q1AAA,,,SSB,,,,,Q2BBB,,,,");
  EXPECT_EQ(form->Edit1->text(), WorkPath("Tabulon_local_log Q2BBB.csv"));
  EXPECT_TRUE(form->Edit2->isVisible());
  EXPECT_EQ(form->Edit2->text(), WorkPath("Q2BBB WSJTX.LOG"));
  EXPECT_EQ(Output("Tabulon_local_log Q2BBB.csv"),
            ReadBytes(kFixtures / "lowercase-tags.expected.csv"));
  EXPECT_EQ(Output("Q2BBB WSJTX.LOG"), ReadBytes(kFixtures / "lowercase-tags.expected.wsjtx"));
  // The busy cursor is gone once the conversion is.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(WindowTest, UntickingTheOptionLeavesTheSecondPathShown) {
  form->CheckBox1->setChecked(true);
  Choose(Fixture("one-record-per-line.adi"));
  form->CheckBox1->setChecked(false);
  Choose(Fixture("trailing-remark.adi"));
  EXPECT_TRUE(form->Edit2->isVisible());
  EXPECT_EQ(form->Edit2->text(), WorkPath("Q2BBB WSJTX.LOG"));
  EXPECT_EQ(form->Edit1->text(), WorkPath("Tabulon_local_log Q2BBB_P.csv"));
  EXPECT_EQ(workFolder.FileNames(), (Names{"Q2BBB WSJTX.LOG", "Tabulon_local_log Q2BBB.csv",
                                           "Tabulon_local_log Q2BBB_P.csv"}));
}

TEST_F(WindowTest, ExitEndsTheProgramWithoutWriting) {
  form->Button2->click();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(workFolder.FileNames(), Names{});
}

TEST_F(WindowTest, DroppedFilesConvertOneAfterAnotherUntilAnErrorThatNamesTheFile) {
  auto drop = [&](const QStringList& files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : files) urls << QUrl::fromLocalFile(file);
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(250, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QDropEvent drop(QPointF(250, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Straight to the window: the application routes drops only to the target of a real drag.
    QObject* window = form.get();
    window->event(&enter);
    EXPECT_TRUE(enter.isAccepted());
    window->event(&drop);
  };
  drop({Fixture("one-record-per-line.adi"), Fixture("bad-length-on-line-5.adi"),
        Fixture("cr-line-ends.adi")});
  EXPECT_EQ(errorBox->texts, QStringList{"bad-length-on-line-5.adi: '4x' is not a valid integer "
                                         "value.\nLine 5 of bad-length-on-line-5.adi"});
  EXPECT_EQ(form->CurrentRunState()->ConvertedLines.size(), 1u);
  EXPECT_EQ(Output("Tabulon_local_log Q2BBB.csv"),
            ReadBytes(kFixtures / "one-record-per-line.expected.csv"));

  drop({Fixture("cr-line-ends.adi"), Fixture("comma-in-comment.adi")});
  EXPECT_EQ(form->CurrentRunState()->ConvertedLines.size(), 4u);
}

}  // namespace
}  // namespace adif2tabulon
