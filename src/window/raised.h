#pragma once

#include <utility>

namespace adif2tabulon {

// Sets a flag for as long as it lives, and puts it back as it was: the window's guards against a
// handler entered again while the system is answered.
class Raised {
 public:
  explicit Raised(bool& flag) : flag_(flag), before_(std::exchange(flag, true)) {}
  ~Raised() { flag_ = before_; }
  Raised(const Raised&) = delete;
  Raised& operator=(const Raised&) = delete;

 private:
  bool& flag_;
  bool before_;
};

}  // namespace adif2tabulon
