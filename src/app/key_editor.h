// The key editor: the tab row of the nine keys, the grid of 112 cells, the
// count and the linked relay of the key shown, in hexadecimal or as ASCII.
// It moves one key at a time between these controls and the image.
#pragma once

#include <QObject>

#include <array>
#include <functional>
#include <optional>

#include "../image/command_text.h"
#include "../image/flash_image.h"
#include "../image/key_cells.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace zelbrix {

class TabControl;

class KeyEditor : public QObject {
  Q_OBJECT
 public:
  // Builds the tab control, the count and relay row and the row labels
  // inside `groupBox`; the cells come with createCells().
  KeyEditor(FlashImage& image, QWidget* groupBox, QObject* parent = nullptr);

  void fillRelayList();
  void createCells();

  // The key's block into the controls; ShownKey stays.
  void ShowKey(int key);
  // The controls into the key's block, then the shared bytes into every key
  // block. A bad count throws after the cells have been written.
  void StoreKey(int key) { storeInto(image_, key); }
  // The same into another image.
  void storeInto(FlashImage& image, int key) const;
  // The user chose another tab: the shown key is stored, the chosen one
  // shown. When the store is refused the tab row returns to the shown key.
  void TabControl1Change();
  void showShownKey() { ShowKey(ShownKey); }
  // Key n (1 to 9) as its key button chooses it, also when it is shown.
  void selectKey(int number);

  bool asciiDisplay() const { return ascii_; }
  // The display mode the image holds, with nothing stored or shown: the
  // caller shows the key once the whole window is set.
  void setDisplayMode(bool ascii);
  // The user switched the display: the shown key is stored as it was shown,
  // then shown in the new mode. A refused store leaves the mode as it was.
  void switchDisplay(bool ascii);

  // What the controls hold for the shown key.
  KeyFields fields() const;
  // Shows `key` with these fields (as undo brings them back), tab row and
  // key number included; nothing is stored.
  void showFields(int key, const KeyFields& fields);

  // The shown key's 112 command bytes as its cells would store them (in the
  // ASCII view a cell that stores nothing keeps the image's byte).
  CommandBytes shownData() const;
  // The count as typed, when it would store; nothing for a count that would
  // be refused.
  std::optional<int> shownCount() const;
  // The shown key's command as the command line shows it: the first `count`
  // bytes in the hexadecimal view (the image's count while the typed one
  // would be refused), the bytes up to the first 00 in the ASCII view.
  CommandBytes shownCommand() const;
  CommandView view() const { return ascii_ ? CommandView::Ascii : CommandView::Hex; }
  // Writes `bytes` into the shown key's cells from `cell` on, and into its
  // block of the image, so that bytes no cell can show (A9 in the ASCII
  // view) are kept; the caller has checked that they fit.
  void writeCells(int cell, const CommandBytes& bytes);
  // The whole command: the bytes from cell 0, 00 in the cells after them,
  // and the count set to their number.
  void setCommand(const CommandBytes& bytes);

  // Asked before the user's change of key stores the shown key; false keeps
  // the shown key (the tab row returns to it). The command line commits an
  // edit not yet entered here.
  std::function<bool()> beforeKeySwitch;

 signals:
  // The grid has just been filled for `key` (shown, or in another display).
  void keyShown(int key);

 public:

  int ShownKey = 0;

  TabControl* TabControl1;
  QLabel* Label15;
  QLabel* Label14;
  QLabel* Label16;
  QLabel* Label22;
  QComboBox* ComboBox7;
  QLineEdit* Edit1;
  std::array<QLineEdit*, kKeyDataLength> CellEdits{};

 private:
  void setCountControlsVisible(bool visible);
  void fillControls(int key, const KeyFields& fields);
  void nameCells(int key);

  FlashImage& image_;
  bool ascii_ = false;
};

}  // namespace zelbrix
