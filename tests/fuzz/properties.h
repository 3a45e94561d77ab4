#pragma once

// What every conversion must hold to, whatever it was given.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace adif2tabulon::fuzz {

// Stops the fuzzer with `what` when `holds` is false, so the input is kept as a finding.
inline void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "broken property: %s\n", what);
  std::abort();
}

// The fields of a CSV record read by RFC 4180, where every field is followed by a comma;
// nullopt when the record is not well-formed CSV of that shape.
inline std::optional<std::vector<std::string>> CommaTerminatedFields(std::string_view record) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  while (at < record.size()) {
    std::string field;
    if (record[at] == '"') {
      for (++at;; ++at) {
        if (at >= record.size()) return std::nullopt;
        if (record[at] != '"') {
          field += record[at];
        } else if (at + 1 < record.size() && record[at + 1] == '"') {
          field += '"';
          ++at;
        } else {
          ++at;
          break;
        }
      }
    } else {
      for (; at < record.size() && record[at] != ','; ++at) {
        if (record[at] == '"') return std::nullopt;
        field += record[at];
      }
    }
    if (at >= record.size() || record[at] != ',') return std::nullopt;
    ++at;
    fields.push_back(std::move(field));
  }
  return fields;
}

// The raw text of the record's first `count` comma-terminated fields, quotes included.
inline std::string FirstFieldsText(std::string_view record, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t field = 0; field < count; ++field) {
    bool quoted = false;
    for (; at < record.size(); ++at) {
      if (record[at] == '"') quoted = !quoted;
      if (record[at] == ',' && !quoted) break;
    }
    ++at;
  }
  return std::string(record.substr(0, at));
}

inline bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

inline bool IsLineNumber(std::string_view text) {
  return !text.empty() && text.front() != '0' &&
         text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The program's own error texts, as the error box shows them.
inline bool IsOwnMessage(std::string_view text, std::string_view fileName) {
  for (std::string_view fixed :
       {"File not found.", "Invalid filename.", "File access denied.", "Disk full."}) {
    if (text == fixed) return true;
  }
  if (StartsWith(text, "I/O error ") && text.back() == '.') return true;
  if (StartsWith(text, "Cannot create file \"") && text.find("\". ") != std::string_view::npos) {
    return true;
  }
  const std::string where = " of " + std::string(fileName);
  if (text.size() < where.size() || text.substr(text.size() - where.size()) != where) return false;
  const std::size_t line = text.rfind("' is not a valid integer value.\nLine ");
  if (StartsWith(text, "'") && line != std::string_view::npos) return true;
  // An XML log's error: the parser's message or the reader's refusal, then where.
  const std::size_t lineBreak = text.find('\n');
  return lineBreak != std::string_view::npos && lineBreak > 0 &&
         text.find('\n', lineBreak + 1) == std::string_view::npos &&
         StartsWith(text.substr(lineBreak), "\nLine ") &&
         IsLineNumber(text.substr(lineBreak + 6, text.size() - where.size() - lineBreak - 6));
}

}  // namespace adif2tabulon::fuzz
