// The form and its controls grown for the desktop's font until every caption fits, and placed
// wholly on the screen.

#include "window_qt/Unit1.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>

#include "window/form_layout.h"
#include "window/form_scale.h"

namespace adif2tabulon {
namespace {

// The room a control's own frame or check mark takes from its caption, measured by the style.
QSize CaptionChrome(QWidget* control) {
  QStyleOptionButton option;
  // Takes the control's rectangle, state and font, from which the style works out where the
  // contents would go.
  option.initFrom(control);
  QStyle::SubElement contents = QStyle::SE_PushButtonContents;
  if (auto* button = qobject_cast<QPushButton*>(control)) {
    // A style may reserve room for a default frame around such a button; without the flag that
    // room would be missed and the caption's space overestimated.
    if (button->autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
  } else if (qobject_cast<QCheckBox*>(control) != nullptr) {
    contents = QStyle::SE_CheckBoxContents;
  } else {
    return QSize(0, 0);  // a label's text may take all of it
  }
  return control->size() - control->style()->subElementRect(contents, &option, control).size();
}

}  // namespace

// Must run while the controls still have their design sizes, since the current width and height
// are taken as such. The scaled places are then computed from the design table, not from the
// current geometry.
void TForm1::ScaleToCaptions() {
  std::vector<CaptionNeed> needs;
  for (const auto& [control, text] : Captions()) {
    const QFontMetrics metrics = control->fontMetrics();
    const QSize chrome = CaptionChrome(control);
    needs.push_back({{control->width(), control->height()},
                     {metrics.horizontalAdvance(text), metrics.height()},
                     {chrome.width(), chrome.height()}});
  }
  scale_ = FormScale(needs);
  for (const layout::Control& design : layout::kControls) {
    const Rect scaled = Scaled(Rect{design.left, design.top, design.width, design.height}, scale_);
    Widget(design.name)->setGeometry(scaled.left, scaled.top, scaled.width, scaled.height);
  }
  const Size client = Scaled(Size{layout::kClientWidth, layout::kClientHeight}, scale_);
  // The operator can't resize the window, and PlaceOnScreen, called next, reads this size through
  // width() and height().
  setFixedSize(client.width, client.height);
}

void TForm1::PlaceOnScreen() {
  // No screen is found when the design position lies outside all of them; the primary one then
  // serves. Without any screen the position is left to the system.
  const QScreen* screen = QGuiApplication::screenAt(QPoint(layout::kFormLeft, layout::kFormTop));
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect available = screen->availableGeometry();
  // The frame is added because width() and height() leave it out, while move() places the frame's
  // corner.
  const Point position =
      OnScreenPosition(Point{layout::kFormLeft, layout::kFormTop},
                       Size{width() + layout::kFrameWidth, height() + layout::kFrameHeight},
                       Rect{available.x(), available.y(), available.width(), available.height()});
  move(position.x, position.y);
}

std::vector<std::pair<QWidget*, QString>> TForm1::Captions() const {
  return {{Button1, Button1->text()},
          {Button2, Button2->text()},
          {CheckBox1, CheckBox1->text()},
          {Label1, Label1->text()},
          {Label2, Label2->text()}};
}

}  // namespace adif2tabulon
