#pragma once

// What the window's logic asks of each toolkit: the form's controls, the file-open dialog and the
// error box.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "writing/log_paths.h"

namespace adif2tabulon {

// Error boxes carry this title; it is also the name the desktop and the task bar show.
inline constexpr char16_t kApplicationTitle[] = u"ADIF to Tabulon File Converter";

// The longest the window waits on a conversion or a look before it answers the system again.
inline constexpr std::chrono::milliseconds kLongestUnanswered{50};

// The file-open dialog, replaceable so that tests can choose a file without a person.
class OpenDialog {
 public:
  virtual ~OpenDialog() = default;
  // The chosen file's path in UTF-8, or nullopt when the user cancels. The file need not exist.
  virtual std::optional<std::string> Execute(const std::string& initialFolder) = 0;
};

// The error box, replaceable so that tests can read what it would show.
class ErrorBox {
 public:
  virtual ~ErrorBox() = default;
  // A modal box with an error icon and an OK button.
  virtual void Show(std::u16string_view title, std::u16string_view text) = 0;
  // The same box with an information icon, for what the operator asked to read.
  virtual void ShowInformation(std::u16string_view title, std::u16string_view text) {
    Show(title, text);
  }
};

// The controls a conversion reaches, as each toolkit provides them. The path boxes come from
// LogPaths; paths there are UTF-8.
class WindowControls : public LogPaths {
 public:
  // The "WSJT-X format" option, read when a conversion or a look at the followed logs starts.
  virtual bool WsjtxFormatTicked() const = 0;
  // What ends a line in the record box.
  virtual std::u16string_view RecordBoxLineBreak() const = 0;
  virtual void ClearRecordBox() = 0;
  // The records about to be shown will take about `characters`; a box that would otherwise
  // grow its memory at every slice takes it at once. Only a hint: more may come.
  virtual void ExpectRecordText(std::uintmax_t characters) { static_cast<void>(characters); }
  // Appends text at the end of the record box as it is; line breaks come with the text. A
  // conversion hands its records over in slices of whole records and handles the window's
  // messages between them, so a slow box keeps the window answering.
  virtual void AppendToRecordBox(std::u16string_view text) = 0;
  // Every record of the conversion has been appended.
  virtual void RecordBoxFilled() {}
  // Records were added after those shown already: the box shows its last record.
  virtual void ShowLastRecord() {}
  // The status line: `line` in the line itself, and `details` (empty when the line says it all)
  // where the operator finds it by pointing at the line; screen readers hear each new line.
  virtual void SetStatus(std::u16string_view line, std::u16string_view details) = 0;
  // The window's caption, which names the logs it follows.
  virtual void SetCaption(std::u16string_view caption) { static_cast<void>(caption); }
  // Paints what needs painting now, such as the part a closed dialog covered, without taking
  // input.
  virtual void RepaintNow() = 0;
  // Answers the system while a conversion runs: paints what was uncovered and keeps the window
  // responding, while input that could start another conversion is dropped.
  virtual void HandleMessagesWhileBusy() {}
  virtual void ShowBusyCursor() = 0;
  virtual void RestoreCursor() = 0;
};

}  // namespace adif2tabulon
