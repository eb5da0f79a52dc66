/*
 * Builds the key pad and UART controls and carries their values between the screen, a
 * SharedSettings and block 0 of the image. The constructor leaves the lists empty, so fillLists()
 * has to run before apply(), setSettings() or selectFirstItems() can select anything. apply()
 * reads the image into the controls, settings() reads the controls out, and setSettings() puts
 * such a copy back. Both loading routes end with the two layout rules, ComboBox2Change() and
 * CheckBox3Click(), and the second of these also writes to the image.
 */
#include "settings_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

#include "designed_controls.h"

using namespace Qt::StringLiterals;

namespace zelbrix {

SettingsPanel::SettingsPanel(FlashImage& image, QWidget* client, QObject* parent) : QObject(parent), image_(image) {
  GroupBox1 = make<QGroupBox>(client, u"GroupBox1"_s, {10, 236, 178, 181});
  // Listed column by column: K1 to K3 at x 8, K4 to K6 at 48, K7 to K9 at 88. Index 6 and up is
  // therefore exactly the column that CheckBox3Click() hides, so a new order here needs a change
  // there.
  const std::array<QPoint, kKeyCount> keyPlaces{{{8, 16}, {8, 56}, {8, 96}, {48, 16}, {48, 56}, {48, 96},
                                                 {88, 16}, {88, 56}, {88, 96}}};
  for (int i = 0; i < kKeyCount; ++i) {
    const QString number = QString::number(i + 1);
    const int width = i == 7 ? 33 : 32;  // K8 was drawn one pixel wider
    auto* key = make<QToolButton>(GroupBox1, u"SpeedButton"_s + number, QRect(keyPlaces[std::size_t(i)], QSize(width, 32)));
    key->setText(u"K"_s + number);
    key->setFocusPolicy(Qt::NoFocus);
    SpeedButtons[std::size_t(i)] = key;
  }
  // The column starts in its twelve-key place, to the right of K7 to K9; CheckBox3Click() moves it
  // from then on.
  auto speedButton = [this](const QString& name, int top, const QString& caption) {
    auto* button = make<QToolButton>(GroupBox1, name, {kSpeedColumnTwelveKeys, top, 32, 32});
    button->setText(caption);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
  };
  SpeedButtonU = speedButton(u"SpeedButtonU"_s, 16, tr("上"));
  SpeedButtonS = speedButton(u"SpeedButtonS"_s, 56, tr("停"));
  SpeedButtonD = speedButton(u"SpeedButtonD"_s, 96, tr("下"));
  CheckBox3 = make<QCheckBox>(GroupBox1, u"CheckBox3"_s, {16, 136, 121, 17}, tr("With 12 Keys"));
  CheckBox2 = make<QCheckBox>(GroupBox1, u"CheckBox2"_s, {16, 152, 121, 17}, tr("Relay 觸發式"));

  GroupBox3 = make<QGroupBox>(client, u"GroupBox3"_s, {200, 80, 473, 345}, tr("UART Setting"));
  Label2 = autoLabel(GroupBox3, u"Label2"_s, {24, 14}, tr("TYPE"));
  ComboBox2 = pickList(GroupBox3, u"ComboBox2"_s, {16, 30, 65, 19});
  Label3 = autoLabel(GroupBox3, u"Label3"_s, {88, 14}, tr("Bit / Sec"));
  ComboBox3 = pickList(GroupBox3, u"ComboBox3"_s, {88, 30, 65, 19});
  Label4 = autoLabel(GroupBox3, u"Label4"_s, {168, 14}, tr("Parity"));
  ComboBox4 = pickList(GroupBox3, u"ComboBox4"_s, {168, 30, 57, 19});
  Label5 = autoLabel(GroupBox3, u"Label5"_s, {232, 14}, tr("Data bit"));
  ComboBox5 = pickList(GroupBox3, u"ComboBox5"_s, {232, 30, 41, 19});
  Label6 = autoLabel(GroupBox3, u"Label6"_s, {280, 14}, tr("Stop bit"));
  ComboBox6 = pickList(GroupBox3, u"ComboBox6"_s, {280, 30, 41, 19});
  CheckBox1 = make<QCheckBox>(GroupBox3, u"CheckBox1"_s, {328, 32, 137, 17}, tr("以 ASCII 方式下達"));

  const std::pair<QComboBox*, QLabel*> labelled[] = {
      {ComboBox2, Label2}, {ComboBox3, Label3}, {ComboBox4, Label4}, {ComboBox5, Label5}, {ComboBox6, Label6}};
  for (const auto& [list, label] : labelled) nameAfterLabel(list, label);
}

// An item's position is its value: settings() hands out the indexes and apply() selects by them.
// The order must therefore stay that of the tables and constants. Items are appended, so a second
// call would list everything twice.
void SettingsPanel::fillLists() {
  for (const char16_t* text : kTypeTexts) ComboBox2->addItem(QString::fromUtf16(text));
  // One item for each row of kBaudTable, in the table's order, because apply() uses the result of
  // baudIndexFor() as a position in this list.
  for (const BaudCode& code : kBaudTable) ComboBox3->addItem(QString::fromUtf16(code.text));
  for (const char16_t* text : kParityTexts) ComboBox4->addItem(QString::fromUtf16(text));
  // "8" comes first; kDataBits8 and kDataBits7 must match these positions, as must kStopBits1 and
  // kStopBits2 for the next list.
  ComboBox5->addItems({u"8"_s, u"7"_s});
  ComboBox6->addItems({u"1"_s, u"2"_s});
}

void SettingsPanel::selectFirstItems() {
  for (QComboBox* list : {ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox6}) list->setCurrentIndex(0);
}

void SettingsPanel::ComboBox2Change() {
  const int type = ComboBox2->currentIndex();
  // With nothing selected the index is -1, and the controls stay as they were.
  if (type != kTypeRs232 && type != kTypeInfrared) return;
  const bool visible = type == kTypeRs232;
  // ComboBox2 and its label are left out, so that the user can still switch back from infrared.
  for (QWidget* w : std::initializer_list<QWidget*>{ComboBox3, ComboBox4, ComboBox5, ComboBox6, CheckBox1, Label3,
                                                    Label4, Label5, Label6})
    w->setVisible(visible);
}

void SettingsPanel::setSpeedColumnLeft(int left) {
  // Each button keeps its own y, so the three stay stacked at 16, 56 and 96.
  for (QToolButton* button : {SpeedButtonU, SpeedButtonS, SpeedButtonD}) button->move(left, button->y());
}

void SettingsPanel::CheckBox3Click() {
  const bool twelveKeys = CheckBox3->isChecked();
  // Index 6 is K7. Without the third key column the Up/Stop/Down column moves from x 136 to 91,
  // into the room that K7 to K9 leave.
  for (int i = 6; i < kKeyCount; ++i) SpeedButtons[std::size_t(i)]->setVisible(twelveKeys);
  setSpeedColumnLeft(twelveKeys ? kSpeedColumnTwelveKeys : kSpeedColumnNineKeys);
  // The flag has the opposite sense of the box: set means nine keys. It goes into image_ at once,
  // without waiting for a collect.
  image_.setFlag(FlagNineKeys, !twelveKeys);
}

SharedSettings SettingsPanel::settings() const {
  SharedSettings settings;
  settings.type = ComboBox2->currentIndex();
  // This is -1 when apply() found no item for the image's rate, and it is passed on as it stands.
  settings.baud = ComboBox3->currentIndex();
  settings.parity = ComboBox4->currentIndex();
  settings.dataBits = ComboBox5->currentIndex();
  settings.stopBits = ComboBox6->currentIndex();
  settings.ascii = CheckBox1->isChecked();
  settings.twelveKeys = CheckBox3->isChecked();
  settings.relayTrigger = CheckBox2->isChecked();
  return settings;
}

void SettingsPanel::setSettings(const SharedSettings& settings) {
  ComboBox2->setCurrentIndex(settings.type);
  ComboBox3->setCurrentIndex(settings.baud);
  ComboBox4->setCurrentIndex(settings.parity);
  ComboBox5->setCurrentIndex(settings.dataBits);
  ComboBox6->setCurrentIndex(settings.stopBits);
  CheckBox1->setChecked(settings.ascii);
  CheckBox3->setChecked(settings.twelveKeys);
  CheckBox2->setChecked(settings.relayTrigger);
  // Called directly because Qt signals a change only when a value differs from the one before; the
  // layout has to be right even when nothing changed. The second call also brings the 9-key flag
  // of image_ in line with the restored box.
  ComboBox2Change();
  CheckBox3Click();
}

void SettingsPanel::apply() {
  // A rate code that no item stands for shows as no selection, and a collect
  // then keeps it, until the user picks a rate.
  ComboBox3->setCurrentIndex(baudIndexFor(image_.at(0, kBaudReloadOffset), image_.at(0, kPconOffset)).value_or(-1));
  ComboBox4->setCurrentIndex(takeParityIndex(image_));
  ComboBox5->setCurrentIndex(image_.flag(FlagSevenBits) ? kDataBits7 : kDataBits8);
  // Must come before CheckBox3Click() below, which writes the box's state back to the flag. Run
  // earlier, it would overwrite the loaded flag with the state the box had before.
  CheckBox3->setChecked(!image_.flag(FlagNineKeys));
  CheckBox2->setChecked(image_.flag(FlagRelayTrigger));
  ComboBox6->setCurrentIndex(image_.flag(FlagTwoStopBits) ? kStopBits2 : kStopBits1);
  CheckBox1->setChecked(image_.flag(FlagAscii));
  ComboBox2->setCurrentIndex(image_.flag(FlagInfrared) ? kTypeInfrared : kTypeRs232);
  ComboBox2Change();
  CheckBox3Click();
}

}  // namespace zelbrix
