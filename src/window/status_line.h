#pragma once

// The window's status line, between the path boxes and the record box: what the last conversion
// gave, how far a long fill of the record box has come, and what following is doing, in the
// command line's words. The line is short; the whole of it (every doubtful date, a failure's full
// text) is one click or key away, and never in a box that comes up by itself.

#include <cstddef>
#include <string>
#include <string_view>

#include "reading/adif_reader.h"
#include "window/window_controls.h"

namespace adif2tabulon {

struct StatusText {
  std::u16string line;
  // More than the line holds; empty when the line says it all.
  std::u16string details;

  bool operator==(const StatusText&) const = default;
};

// After a conversion of the log `name`: what it kept, left out and doubted.
StatusText ConversionStatus(std::string_view name, const LoadSummary& summary);
// After a conversion of the log `name` that failed: the error box tells the whole; the line keeps
// it in sight.
StatusText FailedConversionStatus(std::string_view name, std::string_view errorText);
// While the record box fills: "Showing 45,000 of 100,000 contacts", of those read so far.
StatusText FillingStatus(std::size_t shown, std::size_t read);

// What the status line shows now, on the window's controls.
class StatusLine {
 public:
  explicit StatusLine(WindowControls& controls) : controls_(controls) {}

  void Show(StatusText text);
  const StatusText& Shown() const { return shown_; }
  // The line and its details, for the box the operator asks for.
  std::u16string WholeText() const;

 private:
  WindowControls& controls_;
  StatusText shown_;
};

}  // namespace adif2tabulon
