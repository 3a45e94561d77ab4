/*
 * Builds the line and details for a conversion's result, its failure or a fill under way.
 * StatusLine keeps the last pair it was given, passes a changed one to the controls, and joins
 * both parts when the whole text is asked for.
 */
#include "window/status_line.h"

#include <utility>

#include "converting/conversion_report.h"
#include "window/display_text.h"

namespace adif2tabulon {
namespace {

// Every doubtful date and time the command line lists, one a line, and how many more there were.
std::u16string DoubtList(std::string_view name, const LoadSummary& summary) {
  std::u16string list;
  for (const std::string& warning : summary.warnings) {
    if (!list.empty()) list += u'\n';
    AppendForDisplay(warning, list);
  }
  if (const std::string more = MoreDoubts(name, summary); !more.empty()) {
    list += u'\n';
    AppendForDisplay(more, list);
  }
  return list;
}

}  // namespace

StatusText ConversionStatus(std::string_view name, const LoadSummary& summary) {
  if (GaveNoContacts(summary)) {
    return {ForDisplay(NoContactsFrom(name) + ": is it an ADIF log?"),
            ForDisplay(WhatItGave(name, summary))};
  }
  StatusText status{ForDisplay(WhatItGave(name, summary)), {}};
  // Details are filled only when there are doubts; otherwise they stay empty, which tells readers
  // the line says it all.
  if (const std::string doubts = DoubtsInBrief(summary); !doubts.empty()) {
    status.line += u". ";
    AppendForDisplay(doubts, status.line);
    status.details = DoubtList(name, summary);
  }
  return status;
}

StatusText FailedConversionStatus(std::string_view name, std::string_view errorText) {
  std::u16string whole = ForDisplay(std::string(name) + ": " + std::string(errorText));
  // Without a line break, find gives npos and substr takes the whole text, so the details stay
  // empty. "a.adi: bad\nmore" gives the line "a.adi: bad" and keeps both lines as details.
  std::u16string line = whole.substr(0, whole.find(u'\n'));
  if (line == whole) return {std::move(line), {}};
  return {std::move(line), std::move(whole)};
}

StatusText FillingStatus(std::size_t shown, std::size_t read) {
  return {
      ForDisplay("Showing " + InThousands(shown) + " of " + CountedInThousands(read, "contact")),
      {}};
}

void StatusLine::Show(StatusText text) {
  // Repeating the same text would make screen readers hear it again.
  if (text == shown_) return;
  shown_ = std::move(text);
  controls_.SetStatus(shown_.line, shown_.details);
}

std::u16string StatusLine::WholeText() const {
  if (shown_.details.empty()) return shown_.line;
  return shown_.line + u"\n\n" + shown_.details;
}

}  // namespace adif2tabulon
