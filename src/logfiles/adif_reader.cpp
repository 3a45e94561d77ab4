#include "logfiles/adif_reader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <utility>
#include <vector>

#include "conversion/calendar.h"
#include "conversion/record.h"
#include "conversion/text.h"
#include "files/files.h"
#include "files/memory.h"
#include "logfiles/io_error.h"
#include "logfiles/line_reader.h"

namespace adif2tabulon {
namespace {

// Big enough that the window repaints rarely, small enough that the box fills while converting.
constexpr std::size_t kRecordBatch = 4096;
// A log without an end-of-record marker is held in memory while reading looks for one, up to
// this many pieces; a longer one is read to its end for the answer and then again from its start.
constexpr std::size_t kUndecidedPieces = 32;

enum class Layout { kRecordPerLine, kMarkedRecords };

// Record text not yet ended by a marker, and the line its first visible character stands on
// (0 while it has none).
struct OpenText {
  std::string text;
  std::size_t line = 0;
};

// A date or time of a kept record that names no real day or time of day. Its value is held
// here, not in memory of its own, so that a log full of them costs no allocation per record.
struct PieceWarning {
  static constexpr std::size_t kShownBytes = 32;  // a longer value is no date: its start says so

  std::size_t record;  // in the piece's records
  std::size_t line;    // where the record begins
  std::size_t field;   // in CsvRecord::kDateTimeNames
  std::size_t size;    // of the whole value
  std::array<char, kShownBytes> start;

  std::string Text() const {
    std::string text(CsvRecord::kDateTimeNames[field]);
    text += ' ';
    text.append(start.data(), std::min(size, kShownBytes));
    if (size > kShownBytes) text += "...";
    text += field % 2 == 0 ? " is not a date" : " is not a time of day";
    return text;
  }
};

// What one piece of a log gave. Line numbers count from the piece's first line.
struct PieceRecords {
  RecordChunk records;
  std::vector<RecordIndex::Hash> hashes;  // of each record, for finding those the run holds
  std::vector<PieceWarning> warnings;     // in the order of the records they concern
  std::size_t undated = 0;
  std::string callsign;  // of the last record that had one
  // Marked records only: the text before the piece's first marker, which ends the record begun
  // before the piece (absent when the piece holds no marker), and the text after its last one.
  std::optional<OpenText> head;
  OpenText tail;
  // Conversion stops at the first error; the records before it are kept for the record box.
  std::optional<ConversionError> error;
  std::size_t errorLine = 0;
  std::size_t lineCount = 0;
  bool inputEnded = false;  // a Ctrl-Z first in a line
  LogPiece piece;           // the piece converted, for its memory to be used again
};

// A piece and what converting it needs to know of the pieces before it.
struct PieceJob {
  LogPiece piece;
  bool inHeader;        // no marker stood before the piece
  RecordChunk records;  // empty, to convert into: memory an earlier piece used, where there is some
};

bool HasVisibleCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char byte) { return !IsSpaceOrControl(byte); });
}

// Room for the records of a piece in fresh memory; memory an earlier piece used is kept as it is,
// since growing it to the byte would mean fresh memory, and a page fault per page, again.
void ReserveFor(std::string_view pieceText, RecordChunk& records) {
  if (records.Room() == 0) records.Reserve(pieceText.size());
}

// Notes each date or time of the piece's last record, `record`, that names no real day or time.
void FindImpossibleDates(const CsvRecord& record, std::size_t line, PieceRecords& piece) {
  for (std::size_t i = 0; i < CsvRecord::kDateTimeNames.size(); ++i) {
    const std::string_view value = record.WrittenDateTime(i);
    const bool isDate = i % 2 == 0;
    if (value.empty() || (isDate ? IsCalendarDate(value) : IsTimeOfDay(value))) continue;
    PieceWarning& warning = piece.warnings.emplace_back(
        PieceWarning{piece.records.size() - 1, line, i, value.size(), {}});
    value.copy(warning.start.data(), warning.start.size());
  }
}

// Keeps a converted record, which begins on line `line` of the piece, in `piece` when it has a
// date.
void Keep(const CsvRecord& record, std::size_t line, PieceRecords& piece) {
  if (!record.StationCallsign().empty()) piece.callsign = record.StationCallsign();
  if (record.HasDate()) {
    char* const text = piece.records.AddRecord(record.Size(), record.WsjtxSize());
    record.WriteTo(text);
    // Here, where the text is fresh and on every core, rather than where pieces are joined.
    piece.hashes.push_back(RecordIndex::HashOf(std::string_view(text, record.Size())));
    FindImpossibleDates(record, line, piece);
  } else if (!record.IsEmpty()) {
    ++piece.undated;  // a contact without a date; a header or a remark has no values at all
  }
}

// Converts one record's text into `piece`, keeping it when it has a date. Throws ConversionError.
void ConvertInto(std::string_view text, std::size_t line, PieceRecords& piece) {
  Keep(CsvRecord(text), line, piece);
}

PieceRecords ConvertLines(const LogPiece& piece, RecordChunk&& records) {
  PieceRecords result;
  result.records = std::move(records);
  ReserveFor(piece.Text(), result.records);
  LineSplitter lines(piece.Text());
  try {
    while (auto line = lines.Next()) {
      if (!line->empty()) ConvertInto(*line, lines.LineCount(), result);
    }
  } catch (const ConversionError& error) {
    result.error = error;
    result.errorLine = lines.LineCount();
  }
  result.lineCount = lines.LineCount();
  result.inputEnded = lines.InputEnded();
  return result;
}

// Gathers the text between markers, which may run over many lines, and converts each record.
class MarkedPiece {
 public:
  MarkedPiece(std::string_view text, bool inHeader, RecordChunk&& records)
      : lines_(text), inHeader_(inHeader) {
    result_.records = std::move(records);
    ReserveFor(text, result_.records);
  }

  PieceRecords ConvertAll() && {
    try {
      while (auto line = lines_.Next()) {
        ConvertLine(*line);
        if (Exact() || recordLine_ != 0) Own() += ' ';  // the line end inside a record
      }
    } catch (const ConversionError& error) {
      result_.error = error;
      result_.errorLine = recordLine_;
    }
    result_.tail = {std::string(Text()), recordLine_};
    result_.lineCount = lines_.LineCount();
    result_.inputEnded = lines_.InputEnded();
    return std::move(result_);
  }

 private:
  void ConvertLine(std::string_view line) {
    for (;;) {
      if (ConvertRecordOnLine(line)) continue;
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

  // Converts a record that starts on the line and ends on it, the usual case, while its end is
  // looked for, and takes it and its marker off the line; false, changing nothing, for any other.
  bool ConvertRecordOnLine(std::string_view& line) {
    if (Exact() || recordLine_ != 0 || line.empty()) return false;
    recordLine_ = lines_.LineCount();  // for a record that fails
    const CsvRecord record(line,
                           inHeader_ ? RecordEnd::kEndOfRecordOrHeader : RecordEnd::kEndOfRecord);
    recordLine_ = 0;
    if (!record.Ended()) return false;
    Keep(record, lines_.LineCount(), result_);
    inHeader_ = false;
    line.remove_prefix(record.EndsAt());
    return true;
  }

  // The record before the piece's first marker began in an earlier piece, so its text is kept
  // byte for byte; every later one is converted here, where only its visible part matters.
  bool Exact() const { return !result_.head; }

  void AddText(std::string_view text) {
    const bool visible = recordLine_ != 0 || HasVisibleCharacter(text);
    if (recordLine_ == 0 && visible) recordLine_ = lines_.LineCount();
    if (Exact()) {
      Own() += text;
    } else if (recordLine_ != 0 && !owned_ && view_.empty()) {
      // Spaces and control characters before the first visible one are stripped anyway, so a
      // record on one line can be converted where it stands.
      view_ = text;
    } else if (recordLine_ != 0) {
      Own() += text;
    }
  }

  std::string& Own() {
    if (!owned_) {
      text_.assign(view_);
      view_ = {};
      owned_ = true;
    }
    return text_;
  }

  std::string_view Text() const { return owned_ ? std::string_view(text_) : view_; }

  void FinishRecord() {
    if (Exact()) {
      result_.head = OpenText{std::string(Text()), recordLine_};
    } else if (recordLine_ != 0) {
      ConvertInto(Text(), recordLine_, result_);
    }
    text_.clear();
    view_ = {};
    owned_ = false;
    recordLine_ = 0;
  }

  LineSplitter lines_;
  bool inHeader_;
  PieceRecords result_;
  std::string text_;
  std::string_view view_;
  bool owned_ = false;
  std::size_t recordLine_ = 0;
};

PieceRecords ConvertPiece(Layout layout, PieceJob job) {
  PieceRecords records =
      layout == Layout::kRecordPerLine
          ? ConvertLines(job.piece, std::move(job.records))
          : MarkedPiece(job.piece.Text(), job.inHeader, std::move(job.records)).ConvertAll();
  records.piece = std::move(job.piece);
  return records;
}

struct Markers {
  bool endOfRecord = false;
  bool any = false;  // an end-of-record or end-of-header marker
  bool inputEnded = false;
};

// The markers in a piece's lines, up to the first end-of-record marker.
Markers FindMarkers(std::string_view text) {
  Markers found;
  LineSplitter lines(text);
  while (auto line = lines.Next()) {
    if (FindIgnoringCase(*line, kEndOfRecord) != std::string_view::npos) {
      found.endOfRecord = found.any = true;
      return found;
    }
    if (!found.any) found.any = FindIgnoringCase(*line, kEndOfHeader) != std::string_view::npos;
  }
  found.inputEnded = lines.InputEnded();
  return found;
}

// Threads that take pieces to convert, one after another: started once for a log rather than once
// for each of its pieces, since starting a thread costs a good part of converting a piece.
class ConvertingThreads {
 public:
  explicit ConvertingThreads(std::size_t count) : count_(count) {}
  ConvertingThreads(const ConvertingThreads&) = delete;
  ConvertingThreads& operator=(const ConvertingThreads&) = delete;

  // Pieces not yet begun are dropped; the ones being converted are finished first.
  ~ConvertingThreads() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
      waiting_.clear();
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  std::future<PieceRecords> Convert(std::packaged_task<PieceRecords()> task) {
    std::future<PieceRecords> records = task.get_future();
    Add(std::packaged_task<void()>([task = std::move(task)]() mutable { task(); }));
    return records;
  }

  // Has memory given its pages while pieces are converted, rather than by the thread that
  // writes to it first; pages it already has are left alone.
  void Prepare(std::span<char> memory) {
    if (memory.empty() || threads_.empty()) return;
    Add(std::packaged_task<void()>(
        [memory] { files::PrepareForWriting(memory.data(), memory.size()); }));
  }

 private:
  void Add(std::packaged_task<void()> task) {
    if (threads_.empty()) {
      for (std::size_t i = 0; i < count_; ++i) threads_.emplace_back([this] { Work(); });
    }
    {
      const std::lock_guard lock(mutex_);
      waiting_.push_back(std::move(task));
    }
    wake_.notify_one();
  }

  void Work() {
    for (;;) {
      std::packaged_task<void()> task;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (stopping_) return;
        task = std::move(waiting_.front());
        waiting_.pop_front();
      }
      task();  // an exception is kept in the task's future
    }
  }

  std::size_t count_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::packaged_task<void()>> waiting_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// Converts the pieces `nextJob` gives on every core, each on its own, and hands their records to
// `join` in the log's order until it returns false. Joining in order makes the first failure
// joined the one a single pass would meet first; a piece that cannot be read fails in its turn.
// After each join, the memory `joinsAhead` gives, which the next joins copy records into, is given
// its pages on the converting threads: when the system has to gather free memory for them, it is
// not this thread, the one that reads and joins, that waits.
template <typename NextJob, typename Convert, typename Join, typename JoinsAhead>
void ConvertInParallel(NextJob nextJob, Convert convert, Join join, JoinsAhead joinsAhead) {
  const std::size_t width = std::max(1u, std::thread::hardware_concurrency());
  ConvertingThreads threads(width);
  // A piece waits for each thread, so that none stands idle while this one reads and joins.
  const std::size_t inFlight = 2 * width;
  std::deque<std::future<PieceRecords>> converting;
  // One piece is read ahead, so that the last one, and a short log's only one, is converted on
  // this thread when nothing else is left to do.
  std::optional<PieceJob> next;
  std::exception_ptr unreadable;
  auto readNext = [&] {
    try {
      next = nextJob();
    } catch (...) {
      unreadable = std::current_exception();
      next.reset();
    }
  };
  readNext();
  for (;;) {
    while (next && converting.size() < inFlight) {
      PieceJob job = std::move(*next);
      readNext();
      std::packaged_task<PieceRecords()> task(
          [&convert, job = std::move(job)]() mutable { return convert(std::move(job)); });
      if (!next && !unreadable && converting.empty()) {
        converting.push_back(task.get_future());
        task();  // the only piece left: nothing else for this thread to do meanwhile
      } else {
        converting.push_back(threads.Convert(std::move(task)));
      }
    }
    if (unreadable) {
      std::promise<PieceRecords> failed;
      failed.set_exception(std::exchange(unreadable, nullptr));
      converting.push_back(failed.get_future());
    }
    if (converting.empty()) return;
    PieceRecords records = converting.front().get();
    converting.pop_front();
    if (!join(std::move(records))) return;
    threads.Prepare(joinsAhead());
  }
}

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
        firstNumber_(state.ConvertedLines.size()) {}
  PendingConversion(const PendingConversion&) = delete;
  PendingConversion& operator=(const PendingConversion&) = delete;

  // A file that failed marks none of its records as held by the run.
  ~PendingConversion() {
    if (!committed_) state_.Contacts.ForgetFrom(firstNumber_);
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
      ConvertCarried(record);
    }
    Keep(piece, linesBefore_);
    carried_.text += piece.tail.text;
    if (carried_.line == 0) carried_.line = Global(piece.tail.line);
    linesBefore_ += piece.lineCount;
    return !piece.inputEnded;
  }

  // The memory the next pieces' records are copied into, as far as it is set aside.
  std::span<char> RoomAhead() {
    // A few pieces' worth: memory given its pages too early would only add to what the run holds.
    constexpr std::size_t kAhead = std::size_t{4} << 20;
    const std::span<char> room = records_.RoomAhead();
    return room.first(std::min(room.size(), kAhead));
  }

  LoadSummary Commit() {
    ConvertCarried(carried_);  // text after the last marker
    const LoadSummary summary{records_.size(), undated_, repeated_, std::move(warnings_),
                              warningCount_};
    state_.ConvertedLines.Append(std::move(records_));
    state_.StationCallsign = callsign_;
    committed_ = true;
    return summary;
  }

 private:
  std::size_t Global(std::size_t pieceLine) const {
    return pieceLine == 0 ? 0 : linesBefore_ + pieceLine;
  }

  void ConvertCarried(const OpenText& record) {
    if (record.line == 0) return;  // converting spaces and control characters changes nothing
    PieceRecords converted;
    try {
      ConvertInto(record.text, record.line, converted);
    } catch (const ConversionError& error) {
      throw RecordError(error, record.line, fileName_);
    }
    Keep(converted, 0);  // its line counts from the log's start already
  }

  // Takes the records of a piece whose lines follow `linesBefore` lines of the log.
  void Keep(const PieceRecords& piece, std::size_t linesBefore) {
    Show(piece.records);  // all the file holds, also what the run holds already
    AddNew(piece.records, piece.hashes);
    Warn(piece.warnings, linesBefore);
    undated_ += piece.undated;
    if (!piece.callsign.empty()) callsign_ = piece.callsign;
    if (piece.error) throw RecordError(*piece.error, Global(piece.errorLine), fileName_);
  }

  // Adds the records the run does not hold yet, nor this file before them.
  void AddNew(const RecordChunk& records, const std::vector<RecordIndex::Hash>& hashes) {
    constexpr std::size_t kLookAhead = 8;
    RecordIndex& index = state_.Contacts;
    newInPiece_.clear();
    const auto recordAt = [&](std::size_t number) {
      if (number < firstNumber_) return state_.RecordAt(number);
      number -= firstNumber_;
      if (number < records_.size()) return records_[number];
      return records[newInPiece_[number - records_.size()]];
    };
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (i + kLookAhead < records.size()) index.Prefetch(hashes[i + kLookAhead]);
      const std::size_t number = firstNumber_ + records_.size() + newInPiece_.size();
      if (index.Insert(records[i], hashes[i], number, recordAt)) {
        newInPiece_.push_back(i);
      } else {
        ++repeated_;
      }
    }
    if (newInPiece_.size() == records.size()) {
      records_.Append(records);
      return;
    }
    RecordChunk fresh;
    for (const std::size_t i : newInPiece_) {
      const std::string_view record = records[i];
      std::copy(record.begin(), record.end(), fresh.AddRecord(record.size(), records.WsjtxSize(i)));
    }
    records_.Append(fresh);
  }

  // Keeps the warnings about records the piece adds: one the run holds already was warned of
  // when it was added.
  void Warn(const std::vector<PieceWarning>& warnings, std::size_t linesBefore) {
    auto added = newInPiece_.begin();
    for (const PieceWarning& warning : warnings) {
      added = std::lower_bound(added, newInPiece_.end(), warning.record);
      if (added == newInPiece_.end() || *added != warning.record) continue;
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
  RecordStore records_;
  std::size_t firstNumber_;              // the number the run's next record takes
  std::vector<std::size_t> newInPiece_;  // the records of the piece being joined that are new
  std::size_t repeated_ = 0;
  std::vector<std::string> warnings_;
  std::size_t warningCount_ = 0;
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
  if (!input.seekg(start)) throw IoErrorFor(EIO);
  pieces = std::make_unique<LogPieces>(input, pieceSize);
  return layout;
}

}  // namespace

RecordError::RecordError(const ConversionError& error, std::size_t lineNumber,
                         std::string_view fileName)
    : Error(error.DisplayText() + "\nLine " + std::to_string(lineNumber) + " of " +
            std::string(fileName)) {}

LoadSummary LoadAdifStream(std::istream& input, std::string_view fileName, RunState& state,
                           RecordBox& recordBox) {
  return LoadAdifStream(input, fileName, state, recordBox, kPieceSize);
}

LoadSummary LoadAdifStream(std::istream& input, std::string_view fileName, RunState& state,
                           RecordBox& recordBox, std::size_t pieceSize) {
  return LoadAdifStream(input, fileName, state, recordBox, pieceSize, 0);
}

LoadSummary LoadAdifStream(std::istream& input, std::string_view fileName, RunState& state,
                           RecordBox& recordBox, std::size_t pieceSize, std::size_t linesBefore) {
  const auto start = input.tellg();
  auto pieces = std::make_unique<LogPieces>(input, pieceSize);
  std::deque<LogPiece> held;
  const Layout layout = FindLayout(input, start, pieceSize, pieces, held);

  bool markerSeen = false;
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
    PieceJob job{std::move(*piece), !markerSeen, {}};
    if (!spareRecords.empty()) {
      job.records = std::move(spareRecords.back());
      spareRecords.pop_back();
    }
    if (layout == Layout::kMarkedRecords && !markerSeen) {
      markerSeen = FindMarkers(job.piece.Text()).any;
    }
    return job;
  };
  PendingConversion conversion(state, recordBox, fileName, linesBefore);
  ConvertInParallel(
      nextJob, [layout](PieceJob job) { return ConvertPiece(layout, std::move(job)); },
      [&](PieceRecords&& records) {
        pieces->Recycle(std::move(records.piece));
        const bool more = conversion.Join(records);
        records.records.Clear();
        spareRecords.push_back(std::move(records.records));
        return more;
      },
      [&] { return conversion.RoomAhead(); });
  return conversion.Commit();
}

LoadSummary LoadAdifFile(const std::string& fileName, RunState& state, RecordBox& recordBox) {
  recordBox.ClearRecords();
  const auto file = files::OpenLogForReading(fileName);
  return LoadAdifStream(*file, files::FileNameOf(fileName), state, recordBox);
}

}  // namespace adif2tabulon
