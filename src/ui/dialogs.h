#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace adif2tabulon {

// The file-open dialog, replaceable so that tests can choose a file without a person.
class OpenDialog {
 public:
  virtual ~OpenDialog() = default;
  // The chosen file's path, or nullopt when the user cancels. The file need not exist.
  virtual std::optional<QString> Execute(QWidget* parent, const QString& initialFolder) = 0;
};

// The error box, replaceable so that tests can read what it would show.
class ErrorBox {
 public:
  virtual ~ErrorBox() = default;
  virtual void Show(QWidget* parent, const QString& title, const QString& text) = 0;
};

class QtOpenDialog : public OpenDialog {
 public:
  std::optional<QString> Execute(QWidget* parent, const QString& initialFolder) override;
};

// A modal box with an error icon and an OK button.
class QtErrorBox : public ErrorBox {
 public:
  void Show(QWidget* parent, const QString& title, const QString& text) override;
};

}  // namespace adif2tabulon
