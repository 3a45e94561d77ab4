/*
 * Builds the sentences that describe a conversion's results from plain counts and a LoadSummary.
 * The functions hold no state and return fresh strings; counted nouns go through one helper so
 * that singular and plural agree, while longer phrases choose their form in place.
 */
#include "converting/conversion_report.h"

namespace adif2tabulon {
namespace {

// Only an "s" is ever added, so a noun with another plural does not fit; 0 takes the plural, as in
// "0 contacts".
std::string Plural(std::size_t count, std::string_view thing) {
  return std::string(thing) + (count == 1 ? "" : "s");
}

}  // namespace

std::string Counted(std::size_t count, std::string_view thing) {
  return std::to_string(count) + ' ' + Plural(count, thing);
}

std::string InThousands(std::size_t count) {
  std::string digits = std::to_string(count);
  // Works from the right, so a comma never shifts the places still to come: 1234567 becomes
  // 1234,567 and then 1,234,567, while 999 is left alone.
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
  return digits;
}

std::string CountedInThousands(std::size_t count, std::string_view thing) {
  return InThousands(count) + ' ' + Plural(count, thing);
}

std::string WhatItGave(std::string_view name, const LoadSummary& summary) {
  return std::string(name) + ": " + Counted(summary.keptRecords, "contact") + " kept, " +
         std::to_string(summary.repeatedRecords) + " already in the log, " +
         Counted(summary.undatedRecords, "record") + " skipped for having no date";
}

// Undated records do not count as contacts here.
bool GaveNoContacts(const LoadSummary& summary) {
  return summary.keptRecords == 0 && summary.repeatedRecords == 0;
}

std::string NoContactsFrom(std::string_view name) {
  return std::string(name) + " gave no contacts";
}

std::string MoreDoubts(std::string_view name, const LoadSummary& summary) {
  // Returning here keeps the unsigned subtraction below from wrapping.
  if (summary.warningCount <= summary.warnings.size()) return {};
  const std::size_t more = summary.warningCount - summary.warnings.size();
  return std::string(name) + ": " + std::to_string(more) + " more " +
         (more == 1 ? "date or time that is" : "dates or times that are") + " not real";
}

std::string DoubtsInBrief(const LoadSummary& summary) {
  if (summary.warningCount == 0) return {};
  if (summary.warningCount == 1) {
    return "1 date or time that cannot be real: " + summary.firstDoubt;
  }
  return std::to_string(summary.warningCount) +
         " dates or times that cannot be real; the first: " + summary.firstDoubt;
}

std::string NewContactsWritten(std::string_view name, std::size_t count, std::size_t heldBack) {
  std::string text = std::string(name) + ": " + Counted(count, "new contact");
  if (heldBack != 0) {
    text += ", " + std::to_string(heldBack) + " of them held back until the logs could be written";
  }
  return text;
}

}  // namespace adif2tabulon
