#include "ui/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace adif2tabulon {

std::optional<QString> QtOpenDialog::Execute(QWidget* parent, const QString& initialFolder) {
  QFileDialog dialog(parent, QString(), initialFolder);
  // A typed name of a missing file is accepted and reported by the conversion as not found.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setNameFilters(
      {QFileDialog::tr("ADIF files (*.adi *.adif)"), QFileDialog::tr("All files (*)")});
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

void QtErrorBox::Show(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
  box.exec();
}

}  // namespace adif2tabulon
