// adif2tabulon: the window program. Files given as arguments are converted as if dropped on it;
// after --follow, they are followed.

#include <QApplication>
#include <iostream>
#include <string_view>

#include "reading/expat_version.h"
#include "window_qt/Unit1.h"
#include "window_qt/dialogs.h"

int main(int argc, char** argv) {
  // Asked in a terminal, as the command line is: no window, and no display needed.
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) != "--version") continue;
    std::cout << "adif2tabulon " << ADIF2TABULON_VERSION << '\n'
              << adif2tabulon::ExpatVersion() << '\n';
    return 0;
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
