#include "line_settings.h"

#include <QStringList>

#include <algorithm>
#include <cstddef>

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

constexpr int kFallbackBitRate = 9600;

int rateAt(std::size_t index) { return QString::fromUtf16(kBaudTable[index].text).toInt(); }

std::optional<int> baudIndexOfRate(int bitRate) {
  for (std::size_t i = 0; i < kBaudTable.size(); ++i)
    if (rateAt(i) == bitRate) return int(i);
  return std::nullopt;
}

// The image's parity index and the line's parity, both ways.
LineParity parityOfIndex(int index) {
  return index == kParityEven ? LineParity::Even : index == kParityOdd ? LineParity::Odd : LineParity::None;
}

int indexOfParity(LineParity parity) {
  return parity == LineParity::Even ? kParityEven : parity == LineParity::Odd ? kParityOdd : kParityNone;
}

}  // namespace

QString lineSettingsWords(const LineSettings& s) {
  const QString parity = s.parity == LineParity::None ? u"no parity"_s : parityName(s.parity) + u" parity"_s;
  return u"%1 bit/s, %2 data bits, %3, %4 stop %5"_s.arg(s.bitRate)
      .arg(s.dataBits)
      .arg(parity)
      .arg(s.stopBits)
      .arg(s.stopBits == 1 ? u"bit"_s : u"bits"_s);
}

QString parityName(LineParity parity) {
  switch (parity) {
    case LineParity::None: return u"none"_s;
    case LineParity::Even: return u"even"_s;
    case LineParity::Odd: return u"odd"_s;
  }
  return {};
}

std::optional<LineParity> parityNamed(const QString& name) {
  // The image's own words (info --json's "NON") are taken too, in any case.
  for (const LineParity parity : {LineParity::None, LineParity::Even, LineParity::Odd})
    if (name.compare(parityName(parity), Qt::CaseInsensitive) == 0 ||
        name.compare(QString::fromUtf16(kParityTexts[std::size_t(indexOfParity(parity))]), Qt::CaseInsensitive) == 0)
      return parity;
  return std::nullopt;
}

bool isKeypadBitRate(int bitRate) { return baudIndexOfRate(bitRate).has_value(); }

bool isLineBitRate(int bitRate) {
  return std::find(kLineBitRates.begin(), kLineBitRates.end(), bitRate) != kLineBitRates.end();
}

QString lineBitRatesText() {
  QStringList rates;
  for (const int rate : kLineBitRates) rates << QString::number(rate);
  const QString last = rates.takeLast();
  return rates.join(u", "_s) + u" or "_s + last;
}

ImageLineSettings imageLineSettings(const FlashImage& image) {
  ImageLineSettings out;
  const auto baud = baudIndexFor(image.at(0, kBaudReloadOffset), image.at(0, kPconOffset));
  out.bitRateKnown = baud.has_value();
  out.settings.bitRate = baud ? rateAt(std::size_t(*baud)) : kFallbackBitRate;
  const int parity = image.at(0, kParityIndexOffset);
  out.parityKnown = parity <= kParityMax;
  out.settings.parity = parityOfIndex(parity);
  out.settings.dataBits = image.flag(FlagSevenBits) ? 7 : 8;
  out.settings.stopBits = image.flag(FlagTwoStopBits) ? 2 : 1;
  return out;
}

SharedSettings withLineSettings(SharedSettings shared, const LineSettings& line) {
  if (const auto baud = baudIndexOfRate(line.bitRate)) shared.baud = *baud;
  shared.parity = indexOfParity(line.parity);
  shared.dataBits = line.dataBits == 7 ? kDataBits7 : kDataBits8;
  shared.stopBits = line.stopBits == 2 ? kStopBits2 : kStopBits1;
  return shared;
}

}  // namespace zelbrix
