#pragma once

#include <QString>

#include "window/window_logic.h"

class QWidget;

namespace adif2tabulon {

class QtOpenDialog : public OpenDialog {
 public:
  explicit QtOpenDialog(QWidget* parent) : parent_(parent) {}
  std::optional<std::string> Execute(const std::string& initialFolder) override;

 private:
  QWidget* parent_;
};

class QtErrorBox : public ErrorBox {
 public:
  explicit QtErrorBox(QWidget* parent) : parent_(parent) {}
  void Show(std::u16string_view title, std::u16string_view text) override;
  void ShowInformation(std::u16string_view title, std::u16string_view text) override;

 private:
  QWidget* parent_;
};

// UTF-16 text from the window logic as Qt holds it.
QString ToQString(std::u16string_view text);

// A path from a dialog or a drop, as the bytes the file system knows it by.
std::string FileSystemBytes(const QString& path);

}  // namespace adif2tabulon
