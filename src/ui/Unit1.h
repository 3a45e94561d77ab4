#pragma once

// The main window: its nine components, laid out pixel for pixel as operators know it, and the
// three handlers that drive a conversion.

#include <QWidget>
#include <memory>
#include <optional>

#include "logfiles/window_operations.h"
#include "state/run_state.h"
#include "ui/dialogs.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace adif2tabulon {

// Error boxes carry this title; it is also the name the desktop shows for the program.
inline constexpr char kApplicationTitle[] = "ADIF to Tabulon File Converter";

class TForm1 : public QWidget, public OutputWindow {
 public:
  explicit TForm1(std::unique_ptr<OpenDialog> openDialog = std::make_unique<QtOpenDialog>(),
                  std::unique_ptr<ErrorBox> errorBox = std::make_unique<QtErrorBox>());

  QPushButton* Button1;
  QPlainTextEdit* Memo1;
  QLineEdit* Edit1;
  QPushButton* Button2;
  QCheckBox* CheckBox1;
  QLineEdit* Edit2;
  QLabel* Label1;
  QLabel* Label2;
  std::unique_ptr<OpenDialog> OpenDialog1;

  // Creates the run state; the window calls it on its first activation only.
  void FormActivate();
  // Lets the user choose an ADIF file, converts it and writes the logs.
  void Button1Click();
  // Ends the program; nothing is written.
  void Button2Click();

  // The run state, once the window has been activated.
  const std::optional<RunState>& CurrentRunState() const { return runState_; }

  // OutputWindow, for writing the logs.
  void SetCsvPath(const std::string& path) override;
  bool WsjtxFormatTicked() const override;
  void ShowWsjtxPath() override;
  void SetWsjtxPath(const std::string& path) override;

 protected:
  bool event(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void ConvertFile(const QString& path);
  // Reads the log on a second thread while this one fills the record box with its records; the
  // window still answers nothing until the reading is done.
  void LoadShowingRecords(const std::string& fileName);
  void AppendToRecordBox(const QString& lines);
  // Runs a handler's work; an error ends the work and is shown in the error box, as the
  // message loop of a Windows program would.
  template <typename Work>
  void Guarded(Work work);
  void FitFontToCaptions();

  std::unique_ptr<ErrorBox> errorBox_;
  std::optional<RunState> runState_;
};

// The program's one window.
extern TForm1* Form1;

}  // namespace adif2tabulon
