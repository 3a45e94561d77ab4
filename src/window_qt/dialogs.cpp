/*
 * Puts Qt's modal file chooser and message boxes behind the window logic's dialog interfaces, and
 * converts text and paths where the two meet. Each call builds its dialog on the stack and blocks
 * in exec until the operator closes it.
 */
#include "window_qt/dialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

namespace adif2tabulon {

std::optional<std::string> QtOpenDialog::Execute(const std::string& initialFolder) {
  // Decoding here is the reverse of the encoding in FileSystemBytes, so a folder survives the
  // round trip.
  QFileDialog dialog(parent_, QString(), QFile::decodeName(initialFolder.c_str()));
  // A typed name of a missing file is accepted and reported by the conversion as not found.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setNameFilters(
      {QFileDialog::tr("ADIF files (*.adi *.adif *.adx)"), QFileDialog::tr("All files (*)")});
  // Cancelling gives no value; the emptiness check keeps front() off an empty list.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return FileSystemBytes(dialog.selectedFiles().front());
}

void QtErrorBox::Show(std::u16string_view title, std::u16string_view text) {
  QMessageBox box(QMessageBox::Critical, ToQString(title), ToQString(text), QMessageBox::Ok,
                  parent_);
  box.exec();
}

void QtErrorBox::ShowInformation(std::u16string_view title, std::u16string_view text) {
  QMessageBox box(QMessageBox::Information, ToQString(title), ToQString(text), QMessageBox::Ok,
                  parent_);
  box.exec();
}

QString ToQString(std::u16string_view text) {
  // QChar and char16_t are both one 16-bit unit. The length is passed, so the view needs no
  // terminating null, and QString copies the text.
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

std::string FileSystemBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace adif2tabulon
