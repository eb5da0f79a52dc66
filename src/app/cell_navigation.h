// Moving through the key grid as in a hex editor: typing overwrites and moves
// on to the next cell (after two hexadecimal digits, or one character in the
// ASCII view), Backspace in an empty cell goes back one cell, the arrow keys
// move through the 16 × 7 cells and Home and End go to a row's first and
// last cell. Ctrl+V and the context menu's Paste paste from the cell on.
// Tab keeps its order. Each cell's tooltip names its byte.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QKeyEvent;
class QLineEdit;
class QMenu;

namespace zelbrix {

class KeyEditor;

class CellNavigation : public QObject {
  Q_OBJECT
 public:
  // `paste` pastes the clipboard from cell n on.
  CellNavigation(KeyEditor& keys, std::function<void(int cell)> paste, QObject* parent = nullptr);

  // "cell 6: 0D (13) CR": the index and the byte the cell would store.
  QString tipFor(int cell) const;
  // The cell's context menu, its Paste pasting across cells.
  std::unique_ptr<QMenu> contextMenu(int cell) const;
  // Focus to cell n with its text selected, so that typing replaces it.
  void moveTo(int cell) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int cellOf(const QObject* watched) const;
  // True when the key press was handled here.
  bool keyPress(int cell, QLineEdit* edit, QKeyEvent* event);
  bool typeOver(int cell, QLineEdit* edit, QKeyEvent* event);

  KeyEditor& keys_;
  std::function<void(int)> paste_;
};

}  // namespace zelbrix
