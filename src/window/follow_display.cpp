#include "window/follow_display.h"

#include <utility>

#include "files/files.h"
#include "window/display_text.h"
#include "window/form_layout.h"
#include "window/raised.h"
#include "window/record_slices.h"

namespace adif2tabulon {

std::u16string FollowingCaption(const std::vector<std::string>& files) {
  std::u16string caption(layout::kFormCaption);
  caption += u" \u2014 following ";
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (i != 0) caption += u", ";
    AppendForDisplay(files::FileNameOf(files[i]), caption);
  }
  return caption;
}

FollowDisplay::FollowDisplay(const std::vector<std::string>& files, RunState& state,
                             WindowControls& controls, StatusLine& status, bool& converting,
                             bool& recordsShown)
    : controls_(controls),
      status_(status),
      words_(files),
      converting_(converting),
      recordsShown_(recordsShown),
      lineBreak_(controls.RecordBoxLineBreak()),
      paths_(lineBreak_),
      followed_(files, state, paths_) {
  status_.Show({ForDisplay(words_.Starting()), {}});
}

FollowDisplay::~FollowDisplay() {
  if (look_.valid()) look_.wait();
}

void FollowDisplay::Tick(std::chrono::steady_clock::time_point now) {
  if (ticking_) return;
  const Raised ticking(ticking_);
  if (look_.valid()) {
    if (look_.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) return;
    Show(look_.get());
  }
  if (now >= nextLook_) {
    nextLook_ = now + kFollowInterval;
    // The option as it stands when the look starts counts for every write of the look.
    look_ =
        std::async(std::launch::async, &FollowDisplay::Look, this, controls_.WsjtxFormatTicked());
  }
}

void FollowDisplay::FinishLook() {
  if (!look_.valid()) return;
  const Raised ticking(ticking_);
  while (look_.wait_for(kLongestUnanswered) != std::future_status::ready) {
    controls_.HandleMessagesWhileBusy();
  }
  Show(look_.get());
}

FollowDisplay::ShownLook FollowDisplay::Look(bool wsjtx) {
  ShownLook shown{followed_.Look(wsjtx), {}};
  for (std::size_t i = 0; i < shown.look.newRecords.size(); ++i) {
    if (i != 0) shown.records += lineBreak_;
    AppendForDisplay(shown.look.newRecords[i], shown.records);
  }
  return shown;
}

void FollowDisplay::Show(const ShownLook& shown) {
  // The paths first, as a conversion shows them before writing.
  while (const auto path = paths_.Next()) path->ShowPathIn(controls_);
  if (!shown.records.empty()) {
    // No conversion starts while the records go into the box.
    const Raised showing(converting_);
    const bool addedToShown = recordsShown_;
    // A first look may bring a whole log: the box takes room for it at once, as for a drop.
    if (!addedToShown) controls_.ExpectRecordText(shown.records.size());
    RecordSlices slices;
    // A contact or two fit in one slice, shown without answering the system in between, which
    // would drop the clicks and keys that came meanwhile.
    ShowInSlices(addedToShown ? lineBreak_ + shown.records : shown.records, slices, controls_,
                 AfterLastSlice::kReturn);
    recordsShown_ = true;
    if (addedToShown) {
      controls_.ShowLastRecord();
    } else {
      controls_.RecordBoxFilled();
    }
  }
  if (const auto news = Weightiest(words_.News(shown.look, TimeOfDayNow()))) {
    status_.Show({ForDisplay(news->line), ForDisplay(news->details)});
  }
}

}  // namespace adif2tabulon
