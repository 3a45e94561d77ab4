#include "window_qt/Unit1.h"

#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTextCursor>

#include "window/display_text.h"
#include "window/form_layout.h"
#include "window_qt/dialogs.h"
#include "window_qt/form_scale.h"

namespace adif2tabulon {

TForm1* Form1 = nullptr;

namespace {

constexpr QPoint kDesignPosition(layout::kFormLeft, layout::kFormTop);
constexpr QSize kDesignClientSize(layout::kClientWidth, layout::kClientHeight);
// What the window's frame adds to its client area on Windows. The desktop's own frame is known only
// once the window is shown, so the window is placed as if it had this one.
constexpr QSize kDesignFrameMargins(526 - 510, 374 - 335);

// The room a control's own frame or check mark takes from its caption, measured by the style.
QSize CaptionChrome(QWidget* control) {
  QStyleOptionButton option;
  option.initFrom(control);
  QStyle::SubElement contents = QStyle::SE_PushButtonContents;
  if (auto* button = qobject_cast<QPushButton*>(control)) {
    if (button->autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
  } else if (qobject_cast<QCheckBox*>(control) != nullptr) {
    contents = QStyle::SE_CheckBoxContents;
  } else {
    return QSize(0, 0);  // a label's text may take all of it
  }
  return control->size() - control->style()->subElementRect(contents, &option, control).size();
}

std::vector<std::string> LocalFiles(const QMimeData* data) {
  std::vector<std::string> files;
  if (data == nullptr) return files;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) files.push_back(FileSystemBytes(url.toLocalFile()));
  }
  return files;
}

}  // namespace

template <typename Control>
Control* TForm1::Place(const layout::Control& design) {
  auto* control = new Control(this);
  control->setGeometry(design.left, design.top, design.width, design.height);
  control->setToolTip(ToQString(design.hint));
  designLayout_.push_back({control, control->geometry()});
  return control;
}

TForm1::TForm1(std::unique_ptr<OpenDialog> openDialog, std::unique_ptr<ErrorBox> errorBox)
    : OpenDialog1(openDialog ? std::move(openDialog) : std::make_unique<QtOpenDialog>(this)),
      errorBox_(errorBox ? std::move(errorBox) : std::make_unique<QtErrorBox>(this)),
      logic_(*this, *OpenDialog1, *errorBox_) {
  setWindowTitle(ToQString(layout::kFormCaption));
  // A file dropped anywhere converts, so no control takes drops for itself.
  setAcceptDrops(true);

  Button1 = Place<QPushButton>(layout::kButton1);
  Button1->setText(ToQString(layout::kButton1.caption));
  Memo1 = Place<QPlainTextEdit>(layout::kMemo1);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // As a memo on Windows, Tab moves on rather than typing a tab character.
  Memo1->setTabChangesFocus(true);
  Memo1->setAcceptDrops(false);
  Memo1->viewport()->setAcceptDrops(false);
  Edit1 = Place<QLineEdit>(layout::kEdit1);
  Edit1->setAcceptDrops(false);
  Button2 = Place<QPushButton>(layout::kButton2);
  Button2->setText(ToQString(layout::kButton2.caption));
  CheckBox1 = Place<QCheckBox>(layout::kCheckBox1);
  CheckBox1->setText(ToQString(layout::kCheckBox1.caption));
  Edit2 = Place<QLineEdit>(layout::kEdit2);
  Edit2->setAcceptDrops(false);
  Edit2->hide();
  Label1 = Place<QLabel>(layout::kLabel1);
  Label1->setText(ToQString(layout::kLabel1.caption));
  Label2 = Place<QLabel>(layout::kLabel2);
  Label2->setText(ToQString(layout::kLabel2.caption));

  // Screen readers name each box after the label beside it; the WSJT-X box has no label of its
  // own, so it is given its name.
  Label1->setBuddy(Edit1);
  Label2->setBuddy(Memo1);
  Edit2->setAccessibleName(ToQString(layout::kEdit2AccessibleName));

  // Edit2 was created after Edit1 to take its place in the tab order; it must still be drawn
  // over Edit1's lower edge, as operators know the window.
  setTabOrder(Button1, Memo1);
  setTabOrder(Memo1, Edit1);
  setTabOrder(Edit1, Button2);
  setTabOrder(Button2, CheckBox1);
  setTabOrder(CheckBox1, Edit2);
  Edit2->raise();

  // Enter and Return press the focused button, as Space does.
  Button1->setAutoDefault(true);
  Button2->setAutoDefault(true);

  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  ScaleToCaptions();
  PlaceOnScreen();
}

void TForm1::ScaleToCaptions() {
  std::vector<CaptionNeed> needs;
  for (const auto& [control, text] : Captions()) {
    const QFontMetrics metrics = control->fontMetrics();
    needs.push_back({control->size(), QSize(metrics.horizontalAdvance(text), metrics.height()),
                     CaptionChrome(control)});
  }
  scaleFactor_ = FormScale(needs);
  for (const auto& [control, design] : designLayout_) {
    control->setGeometry(Scaled(design, scaleFactor_));
  }
  setFixedSize(Scaled(kDesignClientSize, scaleFactor_));
}

void TForm1::PlaceOnScreen() {
  const QScreen* screen = QGuiApplication::screenAt(kDesignPosition);
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  move(
      OnScreenPosition(kDesignPosition, size() + kDesignFrameMargins, screen->availableGeometry()));
}

std::vector<std::pair<QWidget*, QString>> TForm1::Captions() const {
  return {{Button1, Button1->text()},
          {Button2, Button2->text()},
          {CheckBox1, CheckBox1->text()},
          {Label1, Label1->text()},
          {Label2, Label2->text()}};
}

void TForm1::StartWith(const QStringList& files) {
  std::vector<std::string> paths;
  for (const QString& file : files) paths.push_back(FileSystemBytes(file));
  logic_.StartWith(paths, FileSystemBytes(QCoreApplication::applicationDirPath()));
}

bool TForm1::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) {
    FormActivate();
    // Once the activation is over, so that an error box has a window to stand on.
    QMetaObject::invokeMethod(
        this, [this] { logic_.ConvertStartFiles(); }, Qt::QueuedConnection);
  }
  return QWidget::event(event);
}

void TForm1::FormActivate() { logic_.Activated(); }

void TForm1::Button1Click() { logic_.ChooseAndConvert(); }

void TForm1::Button2Click() { close(); }

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (!LocalFiles(event->mimeData()).empty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const std::vector<std::string> files = LocalFiles(event->mimeData());
  event->acceptProposedAction();
  logic_.ConvertDropped(files);
}

void TForm1::ClearRecordBox() { Memo1->clear(); }

void TForm1::AppendToRecordBox(std::u16string_view text) {
  // Straight into the document: an undo history of every record, or the scrolling that
  // appendPlainText does per call, would cost more than the records themselves.
  Memo1->setUndoRedoEnabled(false);
  QTextCursor end(Memo1->document());
  end.movePosition(QTextCursor::End);
  end.insertText(ToQString(text));
  Memo1->setUndoRedoEnabled(true);
}

void TForm1::RepaintNow() {
  // The closed dialog's area is painted again before the window stops answering for the
  // length of the conversion.
  repaint();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TForm1::ShowBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void TForm1::RestoreCursor() { QApplication::restoreOverrideCursor(); }

void TForm1::SetCsvPath(const std::string& path) { Edit1->setText(ToQString(ForDisplay(path))); }

bool TForm1::WsjtxFormatTicked() const { return CheckBox1->isChecked(); }

void TForm1::ShowWsjtxPath() { Edit2->show(); }

void TForm1::SetWsjtxPath(const std::string& path) { Edit2->setText(ToQString(ForDisplay(path))); }

}  // namespace adif2tabulon
