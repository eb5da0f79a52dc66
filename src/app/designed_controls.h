// Building the window's controls as designed: each named, placed and sized
// in pixels, and named for screen readers after the label beside it.
#pragma once

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QRect>
#include <QString>

#include <utility>

namespace zelbrix {

template <class W, class... Args>
W* make(QWidget* parent, const QString& name, QRect geometry, Args&&... args) {
  auto* widget = new W(std::forward<Args>(args)..., parent);
  widget->setObjectName(name);
  widget->setGeometry(geometry);
  return widget;
}

// A label that sizes itself to its text.
inline QLabel* autoLabel(QWidget* parent, const QString& name, QPoint position, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->move(position);
  label->adjustSize();
  return label;
}

inline QFrame* panel(QWidget* parent, const QString& name, QRect geometry) {
  auto* frame = make<QFrame>(parent, name, geometry);
  frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
  return frame;
}

inline QComboBox* pickList(QWidget* parent, const QString& name, QRect geometry) {
  auto* list = make<QComboBox>(parent, name, geometry);
  list->setEditable(false);
  return list;
}

// What a screen reader says for a control that shows no text of its own:
// the text of the label beside it. Linux readers take a list's label from
// the buddy relation (a list's own name there is its current item), the
// others from the accessible name.
inline void nameAfterLabel(QWidget* control, QLabel* label) {
  QString text = label->text().trimmed();
  if (text.endsWith(u':')) text.chop(1);
  control->setAccessibleName(text.trimmed());
  label->setBuddy(control);
}

}  // namespace zelbrix
