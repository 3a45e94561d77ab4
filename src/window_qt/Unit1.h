#pragma once

// The main window: its components, laid out pixel for pixel as operators know it, with the
// status line in the band the design left free, and the handlers, which hand their work to the
// window logic.

#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "window/form_layout.h"
#include "window/form_scale.h"
#include "window/window_logic.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace adif2tabulon {

class TForm1 : public QWidget, public WindowControls {
 public:
  // Without dialogs given, the window uses Qt's own.
  explicit TForm1(std::unique_ptr<OpenDialog> openDialog = nullptr,
                  std::unique_ptr<ErrorBox> errorBox = nullptr);

  QPushButton* Button1;
  QPlainTextEdit* Memo1;
  QLineEdit* Edit1;
  QPushButton* Button2;
  QCheckBox* CheckBox1;
  QLineEdit* Edit2;
  QLabel* Label1;
  QLabel* Label2;
  QLineEdit* Status1;
  std::unique_ptr<OpenDialog> OpenDialog1;

  // What the program was given: files, converted as soon as the window has first been shown
  // (active or not), or "--follow" and the files it follows from then on.
  void StartWith(const QStringList& arguments);

  // Creates the run state; the window calls it on its first activation only.
  void FormActivate();
  // Lets the user choose an ADIF file, converts it and writes the logs.
  void Button1Click();
  // Ends the program; nothing is written.
  void Button2Click();

  // The run state, once the window has been activated.
  const std::optional<RunState>& CurrentRunState() const { return logic_.CurrentRunState(); }

  // How much larger than designed the window and every control are, for the desktop's font.
  double ScaleFactor() const { return static_cast<double>(scale_.numerator) / scale_.denominator; }
  // Each control with a caption, and the caption.
  std::vector<std::pair<QWidget*, QString>> Captions() const;

  // The second path box, shown as the first WSJT-X log's path shows it.
  void ShowWsjtxPath();

  // WindowControls, for the window logic.
  void SetCsvPath(const std::string& path) override;
  bool WsjtxFormatTicked() const override;
  void SetWsjtxPath(const std::string& path) override;
  std::u16string_view RecordBoxLineBreak() const override { return u"\n"; }
  void ClearRecordBox() override;
  void AppendToRecordBox(std::u16string_view text) override;
  void RecordBoxFilled() override;
  void ShowLastRecord() override;
  void SetStatus(std::u16string_view line, std::u16string_view details) override;
  void SetCaption(std::u16string_view caption) override;
  void RepaintNow() override;
  void HandleMessagesWhileBusy() override;
  void ShowBusyCursor() override;
  void RestoreCursor() override;

 protected:
  bool event(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // The components, in the design table's order, named as the design names them.
  void CreateControls();
  // Makes a control of the design's kind at its design place and size, with its tooltip.
  QWidget* Make(const layout::Control& design);
  QWidget* Widget(layout::Name name) const;
  // Keeps the desktop's font and grows the window and its controls until every caption fits.
  void ScaleToCaptions();
  void PlaceOnScreen();

  std::unique_ptr<ErrorBox> errorBox_;
  QTimer* followTimer_ = nullptr;
  bool shownOnce_ = false;
  WindowLogic logic_;
  std::array<QWidget*, layout::kControls.size()> controls_{};  // by name
  Scale scale_;
};

}  // namespace adif2tabulon
