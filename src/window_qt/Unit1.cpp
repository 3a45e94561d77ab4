#include "window_qt/Unit1.h"

#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTextCursor>
#include <QTimer>
#include <chrono>

#include "window/display_text.h"
#include "window/form_layout.h"
#include "window/form_scale.h"
#include "window_qt/dialogs.h"

namespace adif2tabulon {
namespace {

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

QWidget* TForm1::Make(const layout::Control& design) {
  const QString caption = ToQString(design.caption);
  QWidget* control = nullptr;
  switch (design.kind) {
    case layout::Kind::Button: {
      auto* button = new QPushButton(caption, this);
      // Enter and Return press the focused button, as Space does.
      button->setAutoDefault(true);
      control = button;
      break;
    }
    case layout::Kind::CheckBox:
      control = new QCheckBox(caption, this);
      break;
    case layout::Kind::Edit:
      control = new QLineEdit(this);
      break;
    case layout::Kind::Memo: {
      auto* memo = new QPlainTextEdit(this);
      memo->setLineWrapMode(QPlainTextEdit::NoWrap);
      memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      // As a memo on Windows, Tab moves on rather than typing a tab character.
      memo->setTabChangesFocus(true);
      memo->viewport()->setAcceptDrops(false);
      control = memo;
      break;
    }
    case layout::Kind::Label:
      control = new QLabel(caption, this);
      break;
    case layout::Kind::Status: {
      auto* status = new QLineEdit(this);
      status->setReadOnly(true);
      status->setFrame(false);
      // The form's own background: a line of the form, not a box to type in.
      QPalette palette = status->palette();
      palette.setColor(QPalette::Base, palette.color(QPalette::Window));
      status->setPalette(palette);
      control = status;
      break;
    }
  }
  // A file dropped anywhere converts, so no control takes drops for itself.
  control->setAcceptDrops(false);
  control->setGeometry(design.left, design.top, design.width, design.height);
  control->setToolTip(ToQString(design.hint));
  if (!design.shownAtStart) control->hide();
  return control;
}

QWidget* TForm1::Widget(layout::Name name) const {
  return controls_[static_cast<std::size_t>(name)];
}

TForm1::TForm1(std::unique_ptr<OpenDialog> openDialog, std::unique_ptr<ErrorBox> errorBox)
    : OpenDialog1(openDialog ? std::move(openDialog) : std::make_unique<QtOpenDialog>(this)),
      errorBox_(errorBox ? std::move(errorBox) : std::make_unique<QtErrorBox>(this)),
      logic_(*this, *OpenDialog1, *errorBox_) {
  setWindowTitle(ToQString(layout::kFormCaption));
  setAcceptDrops(true);

  // Made in the table's order, which Qt takes as the order of tabs.
  for (const layout::Control& design : layout::kControls) {
    controls_[static_cast<std::size_t>(design.name)] = Make(design);
  }
  Button1 = qobject_cast<QPushButton*>(Widget(layout::Name::Button1));
  Memo1 = qobject_cast<QPlainTextEdit*>(Widget(layout::Name::Memo1));
  Edit1 = qobject_cast<QLineEdit*>(Widget(layout::Name::Edit1));
  Button2 = qobject_cast<QPushButton*>(Widget(layout::Name::Button2));
  CheckBox1 = qobject_cast<QCheckBox*>(Widget(layout::Name::CheckBox1));
  Edit2 = qobject_cast<QLineEdit*>(Widget(layout::Name::Edit2));
  Label1 = qobject_cast<QLabel*>(Widget(layout::Name::Label1));
  Label2 = qobject_cast<QLabel*>(Widget(layout::Name::Label2));
  Status1 = qobject_cast<QLineEdit*>(Widget(layout::Name::Status1));
  Widget(layout::kDrawnOver)->raise();

  // Screen readers name each box after the label beside it; the WSJT-X box has no label of its
  // own, so it is given its name.
  Label1->setBuddy(Edit1);
  Label2->setBuddy(Memo1);
  Edit2->setAccessibleName(ToQString(layout::kEdit2AccessibleName));
  Status1->setAccessibleName(ToQString(layout::kStatusAccessibleName));

  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Status1, &QLineEdit::returnPressed, this, [this] { logic_.StatusDetailsAsked(); });
  ScaleToCaptions();
  PlaceOnScreen();
}

void TForm1::ScaleToCaptions() {
  std::vector<CaptionNeed> needs;
  for (const auto& [control, text] : Captions()) {
    const QFontMetrics metrics = control->fontMetrics();
    const QSize chrome = CaptionChrome(control);
    needs.push_back({{control->width(), control->height()},
                     {metrics.horizontalAdvance(text), metrics.height()},
                     {chrome.width(), chrome.height()}});
  }
  scale_ = FormScale(needs);
  for (const layout::Control& design : layout::kControls) {
    const Rect scaled = Scaled(Rect{design.left, design.top, design.width, design.height}, scale_);
    Widget(design.name)->setGeometry(scaled.left, scaled.top, scaled.width, scaled.height);
  }
  const Size client = Scaled(Size{layout::kClientWidth, layout::kClientHeight}, scale_);
  setFixedSize(client.width, client.height);
}

void TForm1::PlaceOnScreen() {
  const QScreen* screen = QGuiApplication::screenAt(QPoint(layout::kFormLeft, layout::kFormTop));
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect available = screen->availableGeometry();
  const Point position =
      OnScreenPosition(Point{layout::kFormLeft, layout::kFormTop},
                       Size{width() + layout::kFrameWidth, height() + layout::kFrameHeight},
                       Rect{available.x(), available.y(), available.width(), available.height()});
  move(position.x, position.y);
}

std::vector<std::pair<QWidget*, QString>> TForm1::Captions() const {
  return {{Button1, Button1->text()},
          {Button2, Button2->text()},
          {CheckBox1, CheckBox1->text()},
          {Label1, Label1->text()},
          {Label2, Label2->text()}};
}

void TForm1::StartWith(const QStringList& arguments) {
  std::vector<std::string> given;
  for (const QString& argument : arguments) given.push_back(FileSystemBytes(argument));
  logic_.StartWith(given, FileSystemBytes(QCoreApplication::applicationDirPath()));
  if (logic_.Following() && followTimer_ == nullptr) {
    followTimer_ = new QTimer(this);
    connect(followTimer_, &QTimer::timeout, this,
            [this] { logic_.FollowTick(std::chrono::steady_clock::now()); });
    followTimer_->start(kFollowTick);
  }
}

bool TForm1::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) FormActivate();
  if (event->type() == QEvent::Show && !shownOnce_) {
    shownOnce_ = true;
    // Once the showing is over, so that an error box has a window to stand on; activation is
    // not awaited, since a window started minimized or behind others may never get it.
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

void TForm1::RecordBoxFilled() {
  // The caret at the first record, where Tab into the box finds it, and the box shown from there.
  Memo1->moveCursor(QTextCursor::Start);
}

void TForm1::ShowLastRecord() {
  Memo1->moveCursor(QTextCursor::End);
  Memo1->moveCursor(QTextCursor::StartOfLine);
}

void TForm1::SetStatus(std::u16string_view line, std::u16string_view details) {
  // The line's start in view, where what it says begins; the whole of it over the line.
  Status1->setText(ToQString(line));
  Status1->setCursorPosition(0);
  Status1->setToolTip(ToQString(details.empty()
                                    ? std::u16string(line)
                                    : std::u16string(line) + u"\n\n" + std::u16string(details)));
  Status1->setAccessibleDescription(ToQString(details));
}

void TForm1::SetCaption(std::u16string_view caption) { setWindowTitle(ToQString(caption)); }

void TForm1::RepaintNow() {
  // The closed dialog's area is painted again before the window stops answering for the
  // length of the conversion.
  repaint();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TForm1::HandleMessagesWhileBusy() {
  // Keys and clicks wait until the conversion is over; a drop is refused by the window logic.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TForm1::ShowBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void TForm1::RestoreCursor() { QApplication::restoreOverrideCursor(); }

void TForm1::SetCsvPath(const std::string& path) { Edit1->setText(ToQString(ForDisplay(path))); }

bool TForm1::WsjtxFormatTicked() const { return CheckBox1->isChecked(); }

void TForm1::ShowWsjtxPath() { Edit2->show(); }

void TForm1::SetWsjtxPath(const std::string& path) {
  ShowWsjtxPath();
  Edit2->setText(ToQString(ForDisplay(path)));
}

}  // namespace adif2tabulon
