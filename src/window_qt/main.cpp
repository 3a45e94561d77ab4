// adif2tabulon: the window program. Files given as arguments are converted as if dropped on it;
// after --follow, they are followed.

#include <QApplication>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "window/terminal_answer.h"
#include "window_qt/Unit1.h"
#include "window_qt/dialogs.h"

namespace {

// Qt ends the program in an abort when it finds no desktop to show its window on; the operator
// who started it at a terminal reads one line instead. Offscreen and other chosen platforms need
// none.
bool NoDesktop() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const std::string_view chosen = platform != nullptr ? platform : "";
  if (!chosen.empty() && !chosen.starts_with("xcb") && !chosen.starts_with("wayland")) {
    return false;
  }
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (display == nullptr || *display == '\0') && (wayland == nullptr || *wayland == '\0');
}

// The exit status of a window program started without a desktop.
constexpr int kNoDesktop = 3;

}  // namespace

int main(int argc, char** argv) {
  // Asked in a terminal, as the command line is: no window, and no desktop needed.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (const auto answer = adif2tabulon::TerminalAnswer(arguments, ADIF2TABULON_VERSION)) {
    std::cout << *answer;
    return 0;
  }
  if (NoDesktop()) {
    std::cerr << "adif2tabulon: no desktop to show the window on (DISPLAY is not set): start it "
                 "on a desktop or under xvfb-run, or convert with adif2tabulon-cli\n";
    return kNoDesktop;
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName(adif2tabulon::ToQString(adif2tabulon::kApplicationTitle));
  QApplication::setDesktopFileName("adif2tabulon");
  adif2tabulon::TForm1 form;
  // Logs handed over by a file manager's "Open with" or on the command line, or --follow.
  form.StartWith(QCoreApplication::arguments().mid(1));
  form.show();
  return QApplication::exec();
}
