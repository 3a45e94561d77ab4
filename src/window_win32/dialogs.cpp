#include "window_win32/dialogs.h"

#include <commdlg.h>

#include <array>
#include <system_error>

#include "files/utf16_windows.h"
#include "window_win32/last_error.h"

namespace adif2tabulon {
namespace {

// Room for a long path: the dialog reports a name that does not fit as an error.
constexpr DWORD kPathRoom = 32768;

}  // namespace

std::optional<std::string> Win32OpenDialog::Execute(const std::string& initialFolder) {
  // The same choices as the Linux window; pairs of caption and pattern, ended by two NULs.
  static constexpr wchar_t kFilters[] =
      L"ADIF files (*.adi, *.adif, *.adx)\0*.adi;*.adif;*.adx\0All files (*.*)\0*.*\0";
  const std::wstring folder = files::Utf16(initialFolder);
  std::wstring path(kPathRoom, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner_;
  dialog.lpstrFilter = kFilters;
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = kPathRoom;
  dialog.lpstrInitialDir = folder.c_str();
  dialog.lpstrDefExt = L"adi";
  // The file need not exist: a typed name of a missing file is reported by the conversion. The
  // current folder is not kept, so the next dialog opens where this one ended.
  dialog.Flags = OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLESIZING;
  if (GetOpenFileNameW(&dialog)) return files::Utf8(path.c_str());
  if (const DWORD failure = CommDlgExtendedError(); failure != 0) {
    throw std::system_error(static_cast<int>(failure), std::generic_category(),
                            "The file dialog failed");
  }
  return std::nullopt;  // cancelled
}

void Win32ErrorBox::Show(std::u16string_view title, std::u16string_view text) {
  if (MessageBoxW(owner_, AsWide(text).c_str(), AsWide(title).c_str(), MB_OK | MB_ICONERROR) == 0) {
    ThrowLastError("The error box could not be shown");
  }
}

void Win32ErrorBox::ShowInformation(std::u16string_view title, std::u16string_view text) {
  if (MessageBoxW(owner_, AsWide(text).c_str(), AsWide(title).c_str(),
                  MB_OK | MB_ICONINFORMATION) == 0) {
    ThrowLastError("The box could not be shown");
  }
}

}  // namespace adif2tabulon
