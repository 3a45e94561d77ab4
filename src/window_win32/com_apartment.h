#pragma once

#include <objbase.h>

#include <system_error>

namespace adif2tabulon {

// COM on the window's thread, for as long as the window lives: the accessibility annotations and
// the file dialog use it.
class ComApartment {
 public:
  ComApartment() {
    const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Another kind of apartment already on this thread serves as well.
    initialized_ = SUCCEEDED(result);
    if (FAILED(result) && result != RPC_E_CHANGED_MODE) {
      throw std::system_error(result, std::system_category(), "COM could not be started");
    }
  }
  ~ComApartment() {
    if (initialized_) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  bool initialized_ = false;
};

}  // namespace adif2tabulon
