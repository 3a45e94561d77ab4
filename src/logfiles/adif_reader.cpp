#include "logfiles/adif_reader.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <span>
#include <vector>

#include "conversion/record.h"
#include "conversion/text.h"
#include "files/files.h"
#include "logfiles/io_error.h"
#include "logfiles/line_reader.h"

namespace adif2tabulon {
namespace {

constexpr std::string_view kEndOfRecord = "<EOR>";
constexpr std::string_view kEndOfHeader = "<EOH>";
// Big enough that the window repaints rarely, small enough that the box fills while converting.
constexpr std::size_t kRecordBatch = 4096;

// The records of one file, held apart from the run state until the whole file has converted.
class PendingConversion {
 public:
  PendingConversion(RunState& state, RecordBox& recordBox, std::string_view fileName)
      : state_(state),
        recordBox_(recordBox),
        fileName_(fileName),
        callsign_(state.StationCallsign) {}

  // Converts one record's text; `lineNumber` is where its first visible character stands.
  void Convert(std::string_view text, std::size_t lineNumber) {
    std::string record;
    try {
      record = ConvertRecord(text, callsign_);
    } catch (const ConversionError& error) {
      ShowPending();
      throw RecordError(error, lineNumber, fileName_);
    }
    if (record.front() == ',') {
      // No date: a header or a remark gives nothing but commas, a contact without a date more.
      if (record.find_first_not_of(',') != std::string::npos) ++undated_;
      return;
    }
    records_.push_back(std::move(record));
    if (records_.size() - shown_ >= kRecordBatch) ShowPending();
  }

  LoadSummary Commit() {
    ShowPending();
    const LoadSummary summary{records_.size(), undated_};
    auto& kept = state_.ConvertedLines;
    if (kept.empty()) {
      kept.swap(records_);  // the usual first conversion of a run: no second list in memory
    } else {
      kept.insert(kept.end(), std::make_move_iterator(records_.begin()),
                  std::make_move_iterator(records_.end()));
    }
    state_.StationCallsign = callsign_;
    return summary;
  }

 private:
  void ShowPending() {
    if (shown_ == records_.size()) return;
    recordBox_.AppendRecords(std::span(records_).subspan(shown_));
    shown_ = records_.size();
  }

  RunState& state_;
  RecordBox& recordBox_;
  std::string_view fileName_;
  std::string callsign_;
  std::vector<std::string> records_;
  std::size_t shown_ = 0;
  std::size_t undated_ = 0;
};

bool HasVisibleCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char byte) { return !IsSpaceOrControl(byte); });
}

bool HasEndOfRecordMarker(std::istream& input) {
  LineReader reader(input);
  while (auto line = reader.ReadLine()) {
    if (FindIgnoringCase(*line, kEndOfRecord) != std::string_view::npos) return true;
  }
  return false;
}

void ConvertLines(LineReader& reader, PendingConversion& conversion) {
  while (auto line = reader.ReadLine()) {
    if (!line->empty()) conversion.Convert(*line, reader.LineNumber());
  }
}

// Gathers the text between markers, which may run over many lines, and converts each record.
class MarkedRecords {
 public:
  MarkedRecords(LineReader& reader, PendingConversion& conversion)
      : reader_(reader), conversion_(conversion) {}

  void ConvertAll() {
    while (auto line = reader_.ReadLine()) {
      ConvertLine(*line);
      record_ += ' ';  // the line end inside a record
    }
    FinishRecord();  // text after the last marker
  }

 private:
  void ConvertLine(std::string_view line) {
    for (;;) {
      const std::size_t endOfRecord = FindIgnoringCase(line, kEndOfRecord);
      std::size_t end = endOfRecord;
      std::size_t markerLength = kEndOfRecord.size();
      if (inHeader_) {
        const std::size_t endOfHeader = FindIgnoringCase(line.substr(0, end), kEndOfHeader);
        if (endOfHeader != std::string_view::npos) {
          end = endOfHeader;
          markerLength = kEndOfHeader.size();
        }
      }
      if (end == std::string_view::npos) {
        AddText(line);
        return;
      }
      AddText(line.substr(0, end));
      FinishRecord();
      inHeader_ = false;
      line.remove_prefix(end + markerLength);
    }
  }

  void AddText(std::string_view text) {
    if (recordLine_ == 0 && HasVisibleCharacter(text)) recordLine_ = reader_.LineNumber();
    record_ += text;
  }

  void FinishRecord() {
    if (!record_.empty()) conversion_.Convert(record_, recordLine_);
    record_.clear();
    recordLine_ = 0;
  }

  LineReader& reader_;
  PendingConversion& conversion_;
  std::string record_;
  std::size_t recordLine_ = 0;
  bool inHeader_ = true;
};

}  // namespace

RecordError::RecordError(const ConversionError& error, std::size_t lineNumber,
                         std::string_view fileName)
    : Error(error.DisplayText() + "\nLine " + std::to_string(lineNumber) + " of " +
            std::string(fileName)) {}

LoadSummary LoadAdifStream(std::istream& input, std::string_view fileName, RunState& state,
                           RecordBox& recordBox) {
  const auto start = input.tellg();
  const bool marked = HasEndOfRecordMarker(input);
  input.clear();
  if (!input.seekg(start)) throw IoErrorFor(EIO);

  PendingConversion conversion(state, recordBox, fileName);
  LineReader reader(input);
  if (marked) {
    MarkedRecords(reader, conversion).ConvertAll();
  } else {
    ConvertLines(reader, conversion);
  }
  return conversion.Commit();
}

LoadSummary LoadAdifFile(const std::string& fileName, RunState& state, RecordBox& recordBox) {
  recordBox.ClearRecords();
  const auto file = files::OpenLogForReading(fileName);
  return LoadAdifStream(*file, files::FileNameOf(fileName), state, recordBox);
}

}  // namespace adif2tabulon
