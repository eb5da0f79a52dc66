#include "key_editor.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTabBar>

#include <algorithm>

#include "../files/design_font.h"
#include "../image/settings_codec.h"
#include "designed_controls.h"
#include "tab_control.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

// The key grid: 7 rows of 16 cells below the tab row.
constexpr int kCellsPerRow = 16;
constexpr int kCellPitch = 26;
constexpr int kCellLeft = 5;
constexpr int kCellTopBase = 50;
constexpr int kCellWidth = 22;
constexpr int kCellHeight = 24;

}  // namespace

KeyEditor::KeyEditor(FlashImage& image, QWidget* groupBox, QObject* parent) : QObject(parent), image_(image) {
  QStringList tabs;
  for (int i = 1; i <= kKeyCount; ++i) tabs << u"K"_s + QString::number(i);
  TabControl1 = make<TabControl>(groupBox, u"TabControl1"_s, {32, 63, 433, 265}, tabs);
  Label15 = make<QLabel>(TabControl1, u"Label15"_s, {16, 39, 9, 17}, u"K"_s);
  Label14 = make<QLabel>(TabControl1, u"Label14"_s, {25, 39, 11, 17}, u"1"_s);
  Label16 = make<QLabel>(TabControl1, u"Label16"_s, {40, 37, 73, 17}, tr("傳送字數 :"));
  Label16->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label16->setFont(designFont(13));
  Label22 = make<QLabel>(TabControl1, u"Label22"_s, {176, 40, 65, 13}, tr("連結Relay "));
  Label22->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ComboBox7 = pickList(TabControl1, u"ComboBox7"_s, {248, 35, 81, 19});
  // The count lies over the tab control although it belongs to the group box.
  Edit1 = make<QLineEdit>(groupBox, u"Edit1"_s, {152, 98, 33, 21});
  Edit1->setText(u"0"_s);
  Edit1->raise();

  const std::array<int, 7> rowTops{144, 172, 198, 224, 250, 276, 302};
  for (int row = 0; row < int(rowTops.size()); ++row) {
    make<QLabel>(groupBox, u"Label%1"_s.arg(7 + row), {16, rowTops[std::size_t(row)], 17, 17},
                 QString::number(row * kCellsPerRow + 1));
  }

  nameAfterLabel(ComboBox7, Label22);
  nameAfterLabel(Edit1, Label16);
  TabControl1->tabBar()->setAccessibleName(tr("Keys"));
}

void KeyEditor::fillRelayList() {
  for (const char16_t* text : kRelayTexts) ComboBox7->addItem(QString::fromUtf16(text));
}

void KeyEditor::createCells() {
  int row = 0;
  int column = 0;
  for (int i = 0; i < kKeyDataLength; ++i) {
    auto* cell = new QLineEdit(TabControl1);
    CellEdits[std::size_t(i)] = cell;
    cell->setText(u"00"_s);
    cell->resize(kCellWidth, kCellHeight);
    if (i % kCellsPerRow == 0) {
      column = 0;
      ++row;
    } else {
      ++column;
    }
    cell->move(column * kCellPitch + kCellLeft, row * kCellPitch + kCellTopBase);
    cell->setObjectName(u"E"_s + QString::number(i));
  }
  nameCells(ShownKey);
}

// The cells are named after the key they show, with bytes counted from 1
// as the row labels count them.
void KeyEditor::nameCells(int key) {
  for (int i = 0; i < kKeyDataLength; ++i)
    CellEdits[std::size_t(i)]->setAccessibleName(cellName(key, i));
}

void KeyEditor::ShowKey(int key) { fillControls(key, renderKey(image_, key, ascii_)); }

void KeyEditor::fillControls(int key, const KeyFields& fields) {
  for (int i = 0; i < kKeyDataLength; ++i) CellEdits[std::size_t(i)]->setText(fields.cells[std::size_t(i)]);
  Edit1->setText(fields.count);
  ComboBox7->setCurrentIndex(fields.relay);
  nameCells(key);
  emit keyShown(key);
}

void KeyEditor::showFields(int key, const KeyFields& fields) {
  ShownKey = key;
  TabControl1->setTabIndex(key);
  Label14->setText(QString::number(key + 1));
  fillControls(key, fields);
}

KeyFields KeyEditor::fields() const {
  KeyFields fields;
  for (int i = 0; i < kKeyDataLength; ++i) fields.cells[std::size_t(i)] = CellEdits[std::size_t(i)]->text();
  fields.count = Edit1->text();
  fields.relay = ComboBox7->currentIndex();
  return fields;
}

CommandBytes KeyEditor::shownData() const {
  CommandBytes data(kKeyDataLength);
  for (int i = 0; i < kKeyDataLength; ++i) {
    const QString text = CellEdits[std::size_t(i)]->text();
    data[std::size_t(i)] = ascii_ ? asciiCellByte(text).value_or(image_.at(ShownKey, kKeyDataOffset + i)) : HexToByte(text);
  }
  return data;
}

std::optional<int> KeyEditor::shownCount() const {
  const auto count = parseInteger(Edit1->text());
  if (!count || *count < 0 || *count > kSendCountMax) return std::nullopt;
  return *count;
}

CommandBytes KeyEditor::shownCommand() const {
  FlashImage key;
  const CommandBytes data = shownData();
  std::ranges::copy(data, key.bytes().begin() + kKeyDataOffset);
  key.at(0, kSendCountOffset) = std::uint8_t(shownCount().value_or(image_.at(ShownKey, kSendCountOffset)));
  return keyCommand(key, 0, view());
}

void KeyEditor::writeCells(int cell, const CommandBytes& bytes) {
  for (std::size_t i = 0; i < bytes.size() && cell + int(i) < kKeyDataLength; ++i) {
    const int at = cell + int(i);
    image_.at(ShownKey, kKeyDataOffset + at) = bytes[i];
    CellEdits[std::size_t(at)]->setText(ascii_ ? asciiCellText(bytes[i]) : ByteToHex(bytes[i]));
  }
}

void KeyEditor::setCommand(const CommandBytes& bytes) {
  CommandBytes data = bytes;
  data.resize(kKeyDataLength, 0);
  writeCells(0, data);
  Edit1->setText(QString::number(bytes.size()));
}

void KeyEditor::storeInto(FlashImage& image, int key) const { storeKey(image, key, fields(), ascii_); }

void KeyEditor::TabControl1Change() {
  // A refused store keeps the shown key, and the tab row returns to it.
  auto stay = qScopeGuard([this] { TabControl1->setTabIndex(ShownKey); });
  if (beforeKeySwitch && !beforeKeySwitch()) return;
  StoreKey(ShownKey);
  stay.dismiss();
  ShownKey = TabControl1->TabIndex();
  ShowKey(ShownKey);
  Label14->setText(QString::number(ShownKey + 1));
}

void KeyEditor::selectKey(int number) {
  TabControl1->setTabIndex(number - 1);
  TabControl1Change();
}

void KeyEditor::setCountControlsVisible(bool visible) {
  for (QWidget* w : std::initializer_list<QWidget*>{Label16, Label15, Label14, Edit1}) w->setVisible(visible);
}

void KeyEditor::setDisplayMode(bool ascii) {
  ascii_ = ascii;
  setCountControlsVisible(!ascii);
}

void KeyEditor::switchDisplay(bool ascii) {
  // Stored as the cells show it now, so that nothing typed is lost.
  StoreKey(ShownKey);
  setDisplayMode(ascii);
  ShowKey(ShownKey);
}

}  // namespace zelbrix
