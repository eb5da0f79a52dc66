#include "cell_navigation.h"

#include <QAction>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolTip>

#include "../image/key_cells.h"
#include "key_editor.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

constexpr int kRow = 16;
// The text of QLineEdit's own Paste item (not ours to translate).
const char* const kLineEditPaste = "&Paste";

bool isHexDigit(QChar c) {
  const char16_t u = c.toUpper().unicode();
  return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F');
}

bool wholeTextSelected(const QLineEdit* edit) {
  return edit->hasSelectedText() && edit->selectedText() == edit->text();
}

}  // namespace

CellNavigation::CellNavigation(KeyEditor& keys, std::function<void(int)> paste, QObject* parent)
    : QObject(parent), keys_(keys), paste_(std::move(paste)) {
  for (QLineEdit* cell : keys_.CellEdits) cell->installEventFilter(this);
}

int CellNavigation::cellOf(const QObject* watched) const {
  for (int i = 0; i < kKeyDataLength; ++i)
    if (keys_.CellEdits[std::size_t(i)] == watched) return i;
  return -1;
}

QString CellNavigation::tipFor(int cell) const {
  const std::uint8_t b = keys_.shownData()[std::size_t(cell)];
  return tr("cell %1: %2 (%3) %4").arg(cell).arg(ByteToHex(b)).arg(b).arg(byteName(b));
}

void CellNavigation::moveTo(int cell) const {
  if (cell < 0 || cell >= kKeyDataLength) return;
  QLineEdit* edit = keys_.CellEdits[std::size_t(cell)];
  edit->setFocus(Qt::OtherFocusReason);
  edit->selectAll();
}

std::unique_ptr<QMenu> CellNavigation::contextMenu(int cell) const {
  QLineEdit* edit = keys_.CellEdits[std::size_t(cell)];
  std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
  // The line edit's own Paste would put the whole text into this one cell.
  // It is known by its text as the line edit words it (its shortcut may
  // follow after a tab).
  const QString pasteText = QCoreApplication::translate("QLineEdit", kLineEditPaste);
  for (QAction* own : menu->actions()) {
    if (own->text().section(u'\t', 0, 0) != pasteText) continue;
    auto* across = new QAction(own->text(), menu.get());
    across->setObjectName(u"edit-paste"_s);
    across->setEnabled(own->isEnabled());
    menu->insertAction(own, across);
    menu->removeAction(own);
    connect(across, &QAction::triggered, this, [this, cell] { paste_(cell); });
    break;
  }
  return menu;
}

bool CellNavigation::eventFilter(QObject* watched, QEvent* event) {
  const int cell = cellOf(watched);
  if (cell < 0) return QObject::eventFilter(watched, event);
  auto* edit = static_cast<QLineEdit*>(watched);
  switch (event->type()) {
    case QEvent::KeyPress: return keyPress(cell, edit, static_cast<QKeyEvent*>(event));
    case QEvent::ContextMenu: {
      const auto menu = contextMenu(cell);
      menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
      return true;
    }
    case QEvent::ToolTip: {
      // A comparison's mark (the cell's own tooltip) follows the byte's name.
      QString tip = tipFor(cell);
      if (!edit->toolTip().isEmpty()) tip += u'\n' + edit->toolTip();
      QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, edit);
      return true;
    }
    default: return QObject::eventFilter(watched, event);
  }
}

bool CellNavigation::keyPress(int cell, QLineEdit* edit, QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    paste_(cell);
    return true;
  }
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  // Shift types capitals (as Caps Lock does, which sets no modifier); with
  // the arrows it selects, as the line edit does it.
  if (modifiers == Qt::ShiftModifier) return typeOver(cell, edit, event);
  if (modifiers != Qt::NoModifier) return false;
  const int column = cell % kRow;
  switch (event->key()) {
    case Qt::Key_Up: moveTo(cell - kRow); return true;
    case Qt::Key_Down: moveTo(cell + kRow); return true;
    case Qt::Key_Home: moveTo(cell - column); return true;
    case Qt::Key_End: moveTo(cell - column + kRow - 1); return true;
    case Qt::Key_Left:
      if (!wholeTextSelected(edit) && (edit->hasSelectedText() || edit->cursorPosition() > 0)) return false;
      moveTo(cell - 1);
      return true;
    case Qt::Key_Right:
      if (!wholeTextSelected(edit) && (edit->hasSelectedText() || edit->cursorPosition() < edit->text().size()))
        return false;
      moveTo(cell + 1);
      return true;
    case Qt::Key_Backspace:
      if (!edit->text().isEmpty()) return false;
      moveTo(cell - 1);
      return true;
    default: return typeOver(cell, edit, event);
  }
}

// A character typed overwrites the one at the cursor; a full cell passes it
// on to the next, and a cell that has become full moves the cursor on.
bool CellNavigation::typeOver(int cell, QLineEdit* edit, QKeyEvent* event) {
  const QString typed = event->text();
  if (typed.size() != 1 || typed[0].unicode() < 0x20 || typed[0].unicode() == 0x7F) return false;
  const bool ascii = keys_.asciiDisplay();
  const int full = ascii ? 1 : 2;
  const bool last = cell + 1 >= kKeyDataLength;
  if (!edit->hasSelectedText()) {
    if (edit->cursorPosition() >= full && !last) {
      moveTo(cell + 1);
      return keyPress(cell + 1, keys_.CellEdits[std::size_t(cell + 1)], event);
    }
    if (edit->cursorPosition() < edit->text().size()) edit->setSelection(edit->cursorPosition(), 1);
  }
  // Typed here, past the other filters (they take no key presses), so that
  // the cell can be looked at after it.
  static_cast<QObject*>(edit)->event(event);
  const QString text = edit->text();
  const bool done = ascii ? edit->cursorPosition() >= 1 && asciiCellByte(text).has_value()
                          : edit->cursorPosition() >= 2 && isHexDigit(text[0]) && isHexDigit(text[1]);
  if (done && !last) moveTo(cell + 1);
  return true;
}

}  // namespace zelbrix
