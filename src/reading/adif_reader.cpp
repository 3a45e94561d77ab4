#include "reading/adif_reader.h"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "files/files.h"
#include "files/io_error.h"
#include "reading/converting_threads.h"
#include "reading/log_pieces.h"
#include "reading/log_text.h"
#include "reading/piece_conversion.h"

namespace adif2tabulon {
namespace {

// Big enough that the record box is handed records rarely, small enough that it shows them while
// the log is still converting.
constexpr std::size_t kRecordBatch = 4096;
// A log without an end-of-record marker is held in memory while reading looks for one, up to
// this many pieces; a longer one is read to its end for the answer and then again from its start.
constexpr std::size_t kUndecidedPieces = 32;

// The records of one file, held apart from the run state until the whole file has converted.
class PendingConversion {
 public:
  PendingConversion(RunState& state, RecordBox& recordBox, std::string_view fileName,
                    std::size_t linesBefore)
      : linesBefore_(linesBefore),
        state_(state),
        recordBox_(recordBox),
        fileName_(fileName),
        callsign_(state.StationCallsign),
        firstNumber_(state.RecordCount()) {}
  PendingConversion(const PendingConversion&) = delete;
  PendingConversion& operator=(const PendingConversion&) = delete;

  // A file that failed leaves none of its records in the run.
  ~PendingConversion() {
    if (committed_) return;
    state_.ConvertedLinesIndex.ForgetFrom(firstNumber_);
    state_.ConvertedLines->ForgetFrom(firstNumber_);
  }

  // Takes a copy of the next piece's records; false once the input has ended.
  bool Join(const PieceRecords& piece) {
    if (piece.head) {
      // The piece's first marker ends the record that earlier pieces began.
      OpenText record = std::move(carried_);
      carried_ = {};
      if (record.line == 0) {
        record.text.clear();  // nothing visible: it cannot change the record
        record.line = Global(piece.head->line);
      }
      record.text += piece.head->text;
      Close(record);
    }
    Take(piece, linesBefore_);
    carried_.text += piece.tail.text;
    if (carried_.line == 0) carried_.line = Global(piece.tail.line);
    linesBefore_ += piece.lineCount;
    return !piece.inputEnded;
  }

  LoadSummary Commit() {
    Close(carried_);  // text after the last marker
    const LoadSummary summary{kept_,         undated_,    repeated_,   std::move(warnings_),
                              warningCount_, firstDoubt_, lastContact_};
    state_.StationCallsign = callsign_;
    committed_ = true;
    return summary;
  }

 private:
  std::size_t Global(std::size_t pieceLine) const {
    return pieceLine == 0 ? 0 : linesBefore_ + pieceLine;
  }

  // Converts a record whose text the pieces joined so far have ended.
  void Close(const OpenText& record) {
    if (record.line == 0) return;  // converting spaces and control characters changes nothing
    PieceRecords converted;
    try {
      converted.Convert(record.text, record.line);
    } catch (const ConversionError& error) {
      throw RecordError(error, record.line, fileName_);
    }
    Take(converted, 0);  // its line counts from the log's start already
  }

  // Takes a copy of the records of a piece whose lines follow `linesBefore` lines of the log, and
  // passes on its error after them.
  void Take(const PieceRecords& piece, std::size_t linesBefore) {
    Show(piece.records);  // all the file holds, also what the run holds already
    AddNew(piece);
    Warn(piece.warnings, linesBefore);
    undated_ += piece.undated;
    if (!piece.callsign.empty()) callsign_ = piece.callsign;
    if (piece.lastContact) lastContact_ = piece.lastContact;
    if (piece.error) throw RecordError(*piece.error, Global(piece.errorLine), fileName_);
  }

  // Adds the records the run does not hold yet, nor this file before them.
  void AddNew(const PieceRecords& piece) {
    constexpr std::size_t kLookAhead = 16;
    const RecordChunk& records = piece.records;
    const std::vector<RecordIndex::Hash>& hashes = piece.hashes;
    RecordIndex& index = state_.ConvertedLinesIndex;
    newInPiece_.clear();
    keyNumbers_.clear();
    for (const std::string& key : piece.keys) keyNumbers_.push_back(index.NumberOf(key));
    const std::size_t keptBefore = firstNumber_ + kept_;  // by the run and this file's pieces
    // Kept records are compared seldom: only when their hashes and keys agree.
    const auto recordAt = [&](std::size_t number) {
      return number >= keptBefore ? records[newInPiece_[number - keptBefore]]
                                  : state_.RecordAt(number);
    };
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (i + kLookAhead < records.size()) index.Prefetch(hashes[i + kLookAhead]);
      const std::size_t number = keptBefore + newInPiece_.size();
      const RecordIndex::KeyNumber key = keyNumbers_[piece.keyOfRecord[i]];
      if (index.Insert(records[i], hashes[i], key, number, recordAt)) {
        newInPiece_.push_back(i);
      } else {
        ++repeated_;
      }
    }
    kept_ += newInPiece_.size();
    state_.ConvertedLines->Keep(records, newInPiece_);
  }

  // Keeps the warnings about records the piece adds: one the run holds already was warned of
  // when it was added.
  void Warn(const std::vector<PieceWarning>& warnings, std::size_t linesBefore) {
    auto added = newInPiece_.begin();
    for (const PieceWarning& warning : warnings) {
      added = std::lower_bound(added, newInPiece_.end(), warning.record);
      if (added == newInPiece_.end() || *added != warning.record) continue;
      if (warningCount_ == 0) {
        firstDoubt_ = "Line " + std::to_string(linesBefore + warning.line) + ", " + warning.Value();
      }
      if (warnings_.size() < LoadSummary::kWarningsShown) {
        warnings_.push_back("Line " + std::to_string(linesBefore + warning.line) + " of " +
                            std::string(fileName_) + ": " + warning.Text());
      }
      ++warningCount_;
    }
  }

  void Show(const RecordChunk& records) {
    std::vector<std::string_view> batch;
    batch.reserve(std::min(records.size(), kRecordBatch));
    for (std::size_t i = 0; i < records.size(); ++i) {
      batch.push_back(records[i]);
      if (batch.size() == kRecordBatch) {
        recordBox_.AppendRecords(batch);
        batch.clear();
      }
    }
    if (!batch.empty()) recordBox_.AppendRecords(batch);
  }

  std::size_t linesBefore_;  // of the log, before the piece to be joined next
  RunState& state_;
  RecordBox& recordBox_;
  std::string_view fileName_;
  std::string callsign_;
  std::size_t kept_ = 0;
  std::size_t firstNumber_;              // the number the run's next record takes
  std::vector<std::size_t> newInPiece_;  // the records of the piece being joined that are new
  std::vector<RecordIndex::KeyNumber> keyNumbers_;  // of the keys of the piece being joined
  std::size_t repeated_ = 0;
  std::vector<std::string> warnings_;
  std::size_t warningCount_ = 0;
  std::string firstDoubt_;
  std::optional<LastContact> lastContact_;
  bool committed_ = false;
  std::size_t undated_ = 0;
  OpenText carried_;  // marked records: the record the pieces joined so far leave open
};

// Whether the log has an end-of-record marker, deciding from as little of it as needed. The
// pieces looked at are left in `held` to be converted, unless the log is long without a marker:
// then the rest is searched, and the stream is put back at `start` to be read again.
Layout FindLayout(std::istream& input, std::istream::pos_type start, std::size_t pieceSize,
                  std::unique_ptr<LogPieces>& pieces, std::deque<LogPiece>& held) {
  while (held.size() < kUndecidedPieces) {
    std::optional<LogPiece> piece = pieces->Next();
    if (!piece) return Layout::kRecordPerLine;
    const Markers markers = FindMarkers(piece->Text());
    held.push_back(std::move(*piece));
    if (markers.endOfRecord) return Layout::kMarkedRecords;
    if (markers.inputEnded) return Layout::kRecordPerLine;
  }

  held.clear();
  Layout layout = Layout::kRecordPerLine;
  while (auto piece = pieces->Next()) {
    const Markers markers = FindMarkers(piece->Text());
    if (markers.endOfRecord) layout = Layout::kMarkedRecords;
    if (markers.endOfRecord || markers.inputEnded) break;
  }
  input.clear();
  if (!input.seekg(start)) throw IoErrorFor(files::SystemError::FromCLibrary(EIO));
  pieces = std::make_unique<LogPieces>(input, pieceSize);
  return layout;
}

}  // namespace

// Reads ADI text; LoadAdifStream first makes ADI text of a log in another form.
static LoadSummary LoadAdiText(std::istream& input, std::string_view fileName, RunState& state,
                               RecordBox& recordBox, ReadingPace pace, std::size_t linesBefore) {
  const auto start = input.tellg();
  auto pieces = std::make_unique<LogPieces>(input, pace.pieceSize);
  std::deque<LogPiece> held;
  const Layout layout = FindLayout(input, start, pace.pieceSize, pieces, held);

  // Memory pieces were converted into, for later pieces: fresh memory costs a page fault per page.
  std::vector<RecordChunk> spareRecords;
  auto nextJob = [&]() -> std::optional<PieceJob> {
    std::optional<LogPiece> piece;
    if (!held.empty()) {
      piece = std::move(held.front());
      held.pop_front();
    } else {
      piece = pieces->Next();
    }
    if (!piece) return std::nullopt;
    PieceJob job{std::move(*piece), {}};
    if (!spareRecords.empty()) {
      job.records = std::move(spareRecords.back());
      spareRecords.pop_back();
    }
    return job;
  };
  PendingConversion conversion(state, recordBox, fileName, linesBefore);
  ConvertInParallel(
      pace.onEveryCore ? ConvertingThreadCount() : 0, nextJob,
      [layout](PieceJob job) { return ConvertPiece(layout, std::move(job)); },
      [&](PieceRecords&& records) {
        pieces->Recycle(std::move(records.piece));
        const bool more = conversion.Join(records);
        records.records.Clear();
        spareRecords.push_back(std::move(records.records));
        return more;
      },
      [&] { return state.ConvertedLines->RoomAhead(); });
  return conversion.Commit();
}

// About how many records the rest of `input` holds, judged from its size; the stream is left
// where it stood. 0 when it cannot tell.
static std::size_t ExpectedRecords(std::istream& input) {
  // A contact as loggers write it on a line takes about 250 to 350 bytes; an ADX contact more.
  constexpr std::streamoff kTypicalRecord = 256;
  const auto start = input.tellg();
  if (start < 0 || !input.seekg(0, std::ios::end)) {
    input.clear();
    return 0;
  }
  const std::streamoff size = input.tellg() - start;
  input.seekg(start);
  return size > 0 ? static_cast<std::size_t>(size / kTypicalRecord) : 0;
}

LoadSummary LoadAdifStream(std::istream& input, std::string_view fileName, RunState& state,
                           RecordBox& recordBox, ReadingPace pace, std::size_t linesBefore) {
  // The index made large enough at once: growing it while reading rebuilds it each time.
  const std::size_t expected = ExpectedRecords(input);
  state.ConvertedLinesIndex.Reserve(expected);
  state.ConvertedLines->Reserve(expected);
  LogText text(input, fileName);
  return LoadAdiText(text.Adi(), fileName, state, recordBox, pace, linesBefore);
}

LoadSummary LoadAdifFile(const std::string& fileName, RunState& state, RecordBox& recordBox) {
  recordBox.ClearRecords();
  std::unique_ptr<std::istream> file;
  try {
    file = files::OpenLogForReading(fileName);
  } catch (const files::SystemError& error) {
    throw IoErrorFor(error);
  }
  return LoadAdifStream(*file, files::FileNameOf(fileName), state, recordBox);
}

}  // namespace adif2tabulon
