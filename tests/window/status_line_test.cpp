// The status line after each conversion: what the log gave, left out and doubted, in the command
// line's words, and the whole of it one key away.

#include "window/status_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/stand_in_controls.h"
#include "support/stand_in_dialogs.h"
#include "support/temporary_folder.h"
#include "window/window_logic.h"

namespace adif2tabulon {
namespace {

using testing::RecordingErrorBox;
using testing::ScriptedOpenDialog;
using testing::StandInControls;
using testing::TemporaryFolder;
using Texts = std::vector<std::u16string>;

// Five records: two contacts, one of them again, one without a date, one on a day that is not.
constexpr char kWeek[] =
    "<CALL:5>Q1AAA <QSO_DATE:8>20240101 <TIME_ON:4>1200\n"
    "<CALL:5>Q1BBB <QSO_DATE:8>20240101 <TIME_ON:4>1201\n"
    "<CALL:5>Q1AAA <QSO_DATE:8>20240101 <TIME_ON:4>1200\n"
    "<CALL:5>Q1CCC <TIME_ON:4>1202\n"
    "<CALL:5>Q1DDD <QSO_DATE:8>20240231 <TIME_ON:4>1203\n";

class StatusLineTest : public ::testing::Test {
 protected:
  StatusLineTest() {
    std::filesystem::current_path(folder.Path());
    logic.Activated();
  }
  ~StatusLineTest() override { std::filesystem::current_path(startFolder); }

  void Convert(const std::string& name) { logic.ConvertDropped({(folder.Path() / name).string()}); }

  std::filesystem::path startFolder = std::filesystem::current_path();
  TemporaryFolder folder;
  ScriptedOpenDialog openDialog;
  RecordingErrorBox errorBox;
  StandInControls controls;
  WindowLogic logic{controls, openDialog, errorBox};
};

TEST_F(StatusLineTest, EachConversionSaysWhatTheLogGaveInTheCommandLinesWords) {
  folder.Write("week1.adi", kWeek);
  std::string many;
  for (int day = 18; day <= 31; ++day) {
    many += "<CALL:5>Q1EEE <QSO_DATE:8>202402" + std::to_string(day) + " <TIME_ON:4>2400\n";
  }
  folder.Write("many.adi", many);
  folder.Write("empty.adi", "");
  folder.Write("chosen by mistake.csv", "date,call\n2024-01-01,Q1AAA\n");

  struct Case {
    const char* log;
    std::u16string line;
    std::u16string details;
  };
  const std::vector<Case> cases{
      {"week1.adi",
       u"week1.adi: 3 contacts kept, 1 already in the log, 1 record skipped for having no date. "
       u"1 date or time that cannot be real: Line 5, QSO_DATE 20240231",
       u"Line 5 of week1.adi: QSO_DATE 20240231 is not a date"},
      // A second log that adds nothing new says so; its doubt was told when it was kept.
      {"week1.adi",
       u"week1.adi: 0 contacts kept, 4 already in the log, 1 record skipped for having no date",
       u""},
      {"many.adi",
       u"many.adi: 14 contacts kept, 0 already in the log, 0 records skipped for having no date. "
       u"16 dates or times that cannot be real; the first: Line 1, TIME_ON 2400",
       u"Line 1 of many.adi: TIME_ON 2400 is not a time of day\n"
       u"Line 2 of many.adi: TIME_ON 2400 is not a time of day\n"
       u"Line 3 of many.adi: TIME_ON 2400 is not a time of day\n"
       u"Line 4 of many.adi: TIME_ON 2400 is not a time of day\n"
       u"Line 5 of many.adi: TIME_ON 2400 is not a time of day\n"
       u"Line 6 of many.adi: TIME_ON 2400 is not a time of day\n"
       u"Line 7 of many.adi: TIME_ON 2400 is not a time of day\n"
       u"Line 8 of many.adi: TIME_ON 2400 is not a time of day\n"
       u"Line 9 of many.adi: TIME_ON 2400 is not a time of day\n"
       u"Line 10 of many.adi: TIME_ON 2400 is not a time of day\n"
       u"many.adi: 6 more dates or times that are not real"},
      {"empty.adi", u"empty.adi gave no contacts: is it an ADIF log?",
       u"empty.adi: 0 contacts kept, 0 already in the log, 0 records skipped for having no date"},
      {"chosen by mistake.csv", u"chosen by mistake.csv gave no contacts: is it an ADIF log?",
       u"chosen by mistake.csv: 0 contacts kept, 0 already in the log, 0 records skipped for "
       u"having no date"},
      {"missing.adi", u"missing.adi: File not found.", u""},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.log);
    Convert(each.log);
    EXPECT_EQ(controls.status, each.line);
    EXPECT_EQ(controls.statusDetails, each.details);
    // The whole of it, when asked for.
    logic.StatusDetailsAsked();
    EXPECT_EQ(errorBox.information.back(),
              each.details.empty() ? each.line : each.line + u"\n\n" + each.details);
  }
  // Only the file that could not be read brought up a box by itself.
  EXPECT_EQ(errorBox.texts, Texts{u"File not found."});
}

TEST_F(StatusLineTest, TellsHowFarTheRecordBoxHasComeWhileItFills) {
  std::string log;
  for (int contact = 0; contact < 10000; ++contact) {
    log += "<CALL:6>Q" + std::to_string(100000 + contact).substr(1) +
           " <QSO_DATE:8>20240101 <TIME_ON:4>1200\n";
  }
  folder.Write("big.adi", log);
  Convert("big.adi");
  ASSERT_GE(controls.statusLines.size(), 2u);
  // Batch by batch, each count of all those read so far, and then the summary.
  EXPECT_EQ(controls.statusLines[controls.statusLines.size() - 2],
            u"Showing 10,000 of 10,000 contacts");
  EXPECT_TRUE(controls.statusLines.front().starts_with(u"Showing "));
  EXPECT_EQ(controls.status,
            u"big.adi: 10000 contacts kept, 0 already in the log, 0 records skipped for having no "
            u"date");
}

}  // namespace
}  // namespace adif2tabulon
