#include "window/follow_display.h"

#include <utility>

#include "files/files.h"
#include "following/log_follower.h"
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
      followStatus_(files),
      converting_(converting),
      recordsShown_(recordsShown),
      followed_(files, state, controls.RecordBoxLineBreak()) {
  status_.Show(followStatus_.Starting());
}

void FollowDisplay::Tick(std::chrono::steady_clock::time_point now) {
  if (ticking_) return;
  const Raised ticking(ticking_);
  if (followed_.Looking()) {
    if (!followed_.LookEnded(std::chrono::milliseconds(0))) return;
    Show(followed_.TakeLook(controls_));
  }
  if (now >= nextLook_) {
    nextLook_ = now + kFollowInterval;
    followed_.StartLook(controls_.WsjtxFormatTicked());
  }
}

void FollowDisplay::FinishLook() {
  if (!followed_.Looking()) return;
  const Raised ticking(ticking_);
  while (!followed_.LookEnded(kLongestUnanswered)) controls_.HandleMessagesWhileBusy();
  Show(followed_.TakeLook(controls_));
}

void FollowDisplay::Show(const FollowedLook& look) {
  if (!look.records.empty()) {
    // No conversion starts while the records go into the box.
    const Raised showing(converting_);
    const bool addedToShown = recordsShown_;
    // A first look may bring a whole log: the box takes room for it at once, as for a drop.
    if (!addedToShown) controls_.ExpectRecordText(look.records.size());
    const std::u16string lineBreak(controls_.RecordBoxLineBreak());
    RecordSlices slices;
    // A contact or two fit in one slice, shown without answering the system in between, which
    // would drop the clicks and keys that came meanwhile.
    ShowInSlices(addedToShown ? lineBreak + look.records : look.records, slices, controls_,
                 AfterLastSlice::kReturn);
    recordsShown_ = true;
    if (addedToShown) {
      controls_.ShowLastRecord();
    } else {
      controls_.RecordBoxFilled();
    }
  }
  if (auto status = followStatus_.After(look, TimeOfDayNow())) status_.Show(std::move(*status));
}

}  // namespace adif2tabulon
