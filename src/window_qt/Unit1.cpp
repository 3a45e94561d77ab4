#include "window_qt/Unit1.h"

#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>
#include <chrono>

#include "window/display_text.h"
#include "window/form_layout.h"
#include "window_qt/dialogs.h"

namespace adif2tabulon {
namespace {

std::vector<std::string> LocalFiles(const QMimeData* data) {
  std::vector<std::string> files;
  if (data == nullptr) return files;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) files.push_back(FileSystemBytes(url.toLocalFile()));
  }
  return files;
}

}  // namespace

TForm1::TForm1(std::unique_ptr<OpenDialog> openDialog, std::unique_ptr<ErrorBox> errorBox)
    : OpenDialog1(openDialog ? std::move(openDialog) : std::make_unique<QtOpenDialog>(this)),
      errorBox_(errorBox ? std::move(errorBox) : std::make_unique<QtErrorBox>(this)),
      logic_(*this, *OpenDialog1, *errorBox_) {
  setWindowTitle(ToQString(layout::kFormCaption));
  setAcceptDrops(true);

  CreateControls();
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Status1, &QLineEdit::returnPressed, this, [this] { logic_.StatusDetailsAsked(); });
  ScaleToCaptions();
  PlaceOnScreen();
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
