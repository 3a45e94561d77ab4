#pragma once

#include <istream>
#include <memory>
#include <streambuf>
#include <string_view>

namespace adif2tabulon {

// The deepest nesting of elements an ADX log may have; a real one needs four.
inline constexpr std::size_t kDeepestAdxNesting = 32;
// The longest record an ADX log may hold, as ADI text; a real one is a few hundred bytes.
inline constexpr std::size_t kLongestAdxRecord = std::size_t{1} << 20;

// The ADX log `input` holds from where it stands, as ADI text: each <RECORD> becomes one ADI
// record of the same fields in the same order ("<NAME:LENGTH>value ... <EOR>"), written on the
// line where the <RECORD> starts, so that line numbers mean the same in both. Field elements are
// read in any case, APP fields as APP_PROGRAMID_FIELDNAME and USERDEF fields by their FIELDNAME,
// as ADI names them; the header and anything outside a record are left out. Values are the
// XML-unescaped text in UTF-8, with each line end inside one read as a space, as the ADI reader
// reads a line end inside a record; values holding a "<" go after the others, so that text in
// them that reads like a tag cannot stand in for a field.
// The XML is parsed as it is read (Expat), never held whole. A document type declaration is
// refused, so no entity is declared and nothing outside the file is read; so is nesting deeper
// than kDeepestAdxNesting and a record longer than kLongestAdxRecord. Such a log, and one that
// is not well-formed XML, fails a read with RecordError: the parser's message, then the line.
std::unique_ptr<std::streambuf> AdxAsAdi(std::istream& input, std::string_view fileName);

}  // namespace adif2tabulon
