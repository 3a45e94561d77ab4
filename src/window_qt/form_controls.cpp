// The form's components, made from the design's table.

#include "window_qt/Unit1.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>

#include "window/form_layout.h"
#include "window_qt/dialogs.h"

namespace adif2tabulon {

QWidget* TForm1::Make(const layout::Control& design) {
  const QString caption = ToQString(design.caption);
  QWidget* control = nullptr;
  switch (design.kind) {
    case layout::Kind::Button: {
      auto* button = new QPushButton(caption, this);
      // Enter and Return press the focused button, as Space does.
      button->setAutoDefault(true);
      control = button;
      break;
    }
    case layout::Kind::CheckBox:
      control = new QCheckBox(caption, this);
      break;
    case layout::Kind::Edit:
      control = new QLineEdit(this);
      break;
    case layout::Kind::Memo: {
      auto* memo = new QPlainTextEdit(this);
      memo->setLineWrapMode(QPlainTextEdit::NoWrap);
      memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      // As a memo on Windows, Tab moves on rather than typing a tab character.
      memo->setTabChangesFocus(true);
      memo->viewport()->setAcceptDrops(false);
      control = memo;
      break;
    }
    case layout::Kind::Label:
      control = new QLabel(caption, this);
      break;
    case layout::Kind::Status: {
      auto* status = new QLineEdit(this);
      status->setReadOnly(true);
      status->setFrame(false);
      // The form's own background: a line of the form, not a box to type in.
      QPalette palette = status->palette();
      palette.setColor(QPalette::Base, palette.color(QPalette::Window));
      status->setPalette(palette);
      control = status;
      break;
    }
  }
  // A file dropped anywhere converts, so no control takes drops for itself.
  control->setAcceptDrops(false);
  control->setGeometry(design.left, design.top, design.width, design.height);
  control->setToolTip(ToQString(design.hint));
  if (!design.shownAtStart) control->hide();
  return control;
}

QWidget* TForm1::Widget(layout::Name name) const {
  return controls_[static_cast<std::size_t>(name)];
}

void TForm1::CreateControls() {
  // Made in the table's order, which Qt takes as the order of tabs.
  for (const layout::Control& design : layout::kControls) {
    controls_[static_cast<std::size_t>(design.name)] = Make(design);
  }
  Button1 = qobject_cast<QPushButton*>(Widget(layout::Name::Button1));
  Memo1 = qobject_cast<QPlainTextEdit*>(Widget(layout::Name::Memo1));
  Edit1 = qobject_cast<QLineEdit*>(Widget(layout::Name::Edit1));
  Button2 = qobject_cast<QPushButton*>(Widget(layout::Name::Button2));
  CheckBox1 = qobject_cast<QCheckBox*>(Widget(layout::Name::CheckBox1));
  Edit2 = qobject_cast<QLineEdit*>(Widget(layout::Name::Edit2));
  Label1 = qobject_cast<QLabel*>(Widget(layout::Name::Label1));
  Label2 = qobject_cast<QLabel*>(Widget(layout::Name::Label2));
  Status1 = qobject_cast<QLineEdit*>(Widget(layout::Name::Status1));
  Widget(layout::kDrawnOver)->raise();

  // Screen readers name each box after the label beside it; the WSJT-X box has no label of its
  // own, so it is given its name.
  Label1->setBuddy(Edit1);
  Label2->setBuddy(Memo1);
  Edit2->setAccessibleName(ToQString(layout::kEdit2AccessibleName));
  Status1->setAccessibleName(ToQString(layout::kStatusAccessibleName));
}

}  // namespace adif2tabulon
