#include "try_settings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "../image/settings_codec.h"
#include "cause_words.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

// The parity list is the editor's: NON, EVEN, ODD.
LineParity parityAt(int index) {
  return index == kParityEven ? LineParity::Even : index == kParityOdd ? LineParity::Odd : LineParity::None;
}
int parityIndex(LineParity parity) {
  return parity == LineParity::Even ? kParityEven : parity == LineParity::Odd ? kParityOdd : kParityNone;
}

}  // namespace

TrySettingsBox::TrySettingsBox(QWidget* parent) : QGroupBox(tr("Settings for the Try"), parent) {
  setObjectName(u"settingsBox"_s);
  auto list = [this](const QString& name, const QStringList& items) {
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    box->addItems(items);
    connect(box, &QComboBox::activated, this, &TrySettingsBox::picked);
    return box;
  };
  QStringList rates;
  for (const BaudCode& code : kBaudTable) rates << QString::fromUtf16(code.text);
  QStringList parities;
  for (const char16_t* text : kParityTexts) parities << QString::fromUtf16(text);
  baudList = list(u"baudList"_s, rates);
  parityList = list(u"parityList"_s, parities);
  dataList = list(u"dataList"_s, {u"8"_s, u"7"_s});
  stopList = list(u"stopList"_s, {u"1"_s, u"2"_s});
  settingsWords = new QLabel(this);
  settingsWords->setObjectName(u"settingsWords"_s);
  useButton = new QPushButton(tr("use these in the image"), this);
  useButton->setObjectName(u"useButton"_s);
  imageButton = new QPushButton(tr("Take the Image's Settings"), this);
  imageButton->setObjectName(u"imageButton"_s);
  for (QPushButton* button : {useButton, imageButton}) button->setAutoDefault(false);

  auto* grid = new QGridLayout(this);
  const std::pair<QString, QComboBox*> lists[] = {
      {tr("Bit / Sec"), baudList}, {tr("Parity"), parityList}, {tr("Data bit"), dataList}, {tr("Stop bit"), stopList}};
  int column = 0;
  for (const auto& [caption, box] : lists) {
    auto* label = new QLabel(caption, this);
    label->setBuddy(box);
    box->setAccessibleName(caption);
    grid->addWidget(label, 0, column);
    grid->addWidget(box, 1, column++);
  }
  grid->addWidget(settingsWords, 2, 0, 1, 4);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(useButton);
  buttons->addWidget(imageButton);
  buttons->addStretch();
  grid->addLayout(buttons, 3, 0, 1, 4);
  setIdle(true);
}

void TrySettingsBox::showImageSettings(const ImageLineSettings& image) {
  const LineSettings& s = image.settings;
  baudList->setCurrentIndex(image.bitRateKnown ? baudList->findText(QString::number(s.bitRate)) : -1);
  parityList->setCurrentIndex(parityIndex(s.parity));
  dataList->setCurrentIndex(s.dataBits == 7 ? kDataBits7 : kDataBits8);
  stopList->setCurrentIndex(s.stopBits == 2 ? kStopBits2 : kStopBits1);
  settingsTaken();
}

std::optional<LineSettings> TrySettingsBox::chosen() const {
  if (baudList->currentIndex() < 0) return std::nullopt;
  LineSettings s;
  s.bitRate = baudList->currentText().toInt();
  s.parity = parityAt(parityList->currentIndex());
  s.dataBits = dataList->currentIndex() == kDataBits7 ? 7 : 8;
  s.stopBits = stopList->currentIndex() == kStopBits2 ? 2 : 1;
  return s;
}

void TrySettingsBox::settingsTaken() {
  own_ = false;
  setIdle(idle_);
  showWords();
}

void TrySettingsBox::picked() {
  own_ = true;
  setIdle(idle_);
  showWords();
}

void TrySettingsBox::setIdle(bool idle) {
  idle_ = idle;
  for (QWidget* w : std::initializer_list<QWidget*>{baudList, parityList, dataList, stopList, imageButton})
    w->setEnabled(idle);
  useButton->setEnabled(idle && own_ && chosen().has_value());
}

void TrySettingsBox::showWords() {
  const auto settings = chosen();
  settingsWords->setText(settings ? lineSettingsShown(*settings) : tr("Choose a bit rate."));
}

}  // namespace zelbrix
