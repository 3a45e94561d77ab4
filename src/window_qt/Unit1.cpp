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
#include <QTextCursor>

#include "window/display_text.h"
#include "window_qt/dialogs.h"

namespace adif2tabulon {

TForm1* Form1 = nullptr;

namespace {

// The client area of a 526 x 374 window on Windows, which the controls' positions assume.
constexpr int kClientWidth = 510;
constexpr int kClientHeight = 335;

template <typename Control>
Control* Place(QWidget* parent, int left, int top, int width, int height, const QString& hint) {
  auto* control = new Control(parent);
  control->setGeometry(left, top, width, height);
  control->setToolTip(hint);
  return control;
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

TForm1::TForm1(std::unique_ptr<OpenDialog> openDialog, std::unique_ptr<ErrorBox> errorBox)
    : OpenDialog1(openDialog ? std::move(openDialog) : std::make_unique<QtOpenDialog>(this)),
      errorBox_(errorBox ? std::move(errorBox) : std::make_unique<QtErrorBox>(this)),
      logic_(*this, *OpenDialog1, *errorBox_) {
  setWindowTitle("ADIF to Tabulon Log File Conversion");
  move(192, 124);
  setFixedSize(kClientWidth, kClientHeight);
  setAcceptDrops(true);

  Button1 = Place<QPushButton>(this, 80, 8, 145, 25,
                               "Select and convert then output a CSV file from the ADIF source");
  Button1->setText("Select  and convert ADI file");
  Memo1 = Place<QPlainTextEdit>(this, 80, 104, 401, 217, "The converted file data appears here");
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Edit1 = Place<QLineEdit>(this, 80, 40, 401, 21,
                           "This contains the CSV filename plus folder information");
  Button2 = Place<QPushButton>(this, 448, 8, 41, 17, "Close the application");
  Button2->setText("Exit");
  CheckBox1 = Place<QCheckBox>(this, 256, 8, 97, 17,
                               "Create a WSJTX.LOG file  in addition to the CSV file");
  CheckBox1->setText("WSJT-X format");
  Edit2 = Place<QLineEdit>(this, 80, 56, 401, 21,
                           "This contains the WSJTX Log file name plus folder information");
  Edit2->hide();
  Label1 = Place<QLabel>(this, 29, 44, 48, 13, QString());
  Label1->setText("Output file");
  Label2 = Place<QLabel>(this, 24, 104, 52, 13, QString());
  Label2->setText("Processing");

  // Edit2 was created after Edit1 to take its place in the tab order; it must still be drawn
  // over Edit1's lower edge, as operators know the window.
  setTabOrder(Button1, Memo1);
  setTabOrder(Memo1, Edit1);
  setTabOrder(Edit1, Button2);
  setTabOrder(Button2, CheckBox1);
  setTabOrder(CheckBox1, Edit2);
  Edit2->raise();

  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  FitFontToCaptions();
}

void TForm1::FitFontToCaptions() {
  // The desktop's UI font, made smaller until every caption fits the control it was sized for.
  struct Caption {
    QWidget* control;
    QString text;
    int chrome;  // room the control needs besides its text
  };
  const Caption captions[] = {{Button1, Button1->text(), 8},
                              {Button2, Button2->text(), 4},
                              {CheckBox1, CheckBox1->text(), 22},
                              {Label1, Label1->text(), 0},
                              {Label2, Label2->text(), 0}};
  QFont font = QWidget::font();
  for (qreal size = font.pointSizeF(); size > 5; size -= 0.5) {
    font.setPointSizeF(size);
    const QFontMetrics metrics(font);
    const bool fits = std::all_of(std::begin(captions), std::end(captions), [&](const auto& c) {
      return metrics.horizontalAdvance(c.text) + c.chrome <= c.control->width() &&
             metrics.height() <= c.control->height();
    });
    if (fits) break;
  }
  setFont(font);
}

bool TForm1::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) FormActivate();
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
