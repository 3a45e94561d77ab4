#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "window/window_logic.h"

namespace adif2tabulon {

// The system's file-open dialog. It makes the chosen file's folder the current one.
class Win32OpenDialog : public OpenDialog {
 public:
  // `owner` is read when the dialog opens, so it may be set after this is made.
  explicit Win32OpenDialog(const HWND& owner) : owner_(owner) {}
  std::optional<std::string> Execute(const std::string& initialFolder) override;

 private:
  const HWND& owner_;
};

class Win32ErrorBox : public ErrorBox {
 public:
  explicit Win32ErrorBox(const HWND& owner) : owner_(owner) {}
  void Show(std::u16string_view title, std::u16string_view text) override;
  void ShowInformation(std::u16string_view title, std::u16string_view text) override;

 private:
  const HWND& owner_;
};

// UTF-16 from the window logic as Windows' wide calls take it.
inline std::wstring AsWide(std::u16string_view text) { return {text.begin(), text.end()}; }

}  // namespace adif2tabulon
