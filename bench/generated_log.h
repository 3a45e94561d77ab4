#pragma once

#include <cstddef>
#include <filesystem>

namespace adif2tabulon::bench {

// Writes a log of `contacts` one-line contacts of about 300 bytes each, after a short header, as
// a digital-mode logger writes it.
void WriteGeneratedLog(const std::filesystem::path& file, std::size_t contacts);

// Writes the same contacts as an ADX (XML) log, one field a line.
void WriteGeneratedAdxLog(const std::filesystem::path& file, std::size_t contacts);

// Writes the records of the ADI log `adi` as an ADX log, one field a line: the same contacts, to
// measure the ADX reader against the ADI reader on any log.
void WriteAdxTwin(const std::filesystem::path& adi, const std::filesystem::path& adx);

}  // namespace adif2tabulon::bench
