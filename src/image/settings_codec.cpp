#include "settings_codec.h"

#include <cstddef>

namespace zelbrix {

void collectSharedSettings(FlashImage& image, const SharedSettings& s) {
  if (s.baud >= 0 && s.baud < int(kBaudTable.size())) {
    const BaudCode& code = kBaudTable[std::size_t(s.baud)];
    image.at(0, kBaudReloadOffset) = code.reload;
    image.at(0, kPconOffset) = code.pcon;
  }
  image.at(0, kParityIndexOffset) = std::uint8_t(s.parity);
  image.setFlag(FlagSevenBits, s.dataBits == kDataBits7);
  image.setFlag(FlagTwoStopBits, s.stopBits == kStopBits2);
  image.setFlag(FlagAscii, s.ascii);
  image.setFlag(FlagNineKeys, !s.twelveKeys);
  image.setFlag(FlagInfrared, s.type == kTypeInfrared);
  image.setFlag(FlagRelayTrigger, s.relayTrigger);
  const int parity = image.at(0, kParityIndexOffset);
  image.at(0, kSconOffset) = (parity == kParityEven || parity == kParityOdd) ? kScon9Bit : kScon8Bit;
}

std::optional<int> baudIndexFor(std::uint8_t reload, std::uint8_t pcon) {
  // A double-rate entry needs its exact pcon; a normal-rate entry matches on
  // the reload value alone.
  std::optional<int> normalRate;
  for (std::size_t i = 0; i < kBaudTable.size(); ++i) {
    const BaudCode& code = kBaudTable[i];
    if (code.reload != reload) continue;
    if (code.pcon == kPconDoubleRate && pcon == kPconDoubleRate) return int(i);
    if (code.pcon == kPconNormal) normalRate = int(i);
  }
  return normalRate;
}

int takeParityIndex(FlashImage& image) {
  std::uint8_t& parity = image.at(0, kParityIndexOffset);
  if (parity > kParityMax) parity = kParityNone;
  return parity;
}

}  // namespace zelbrix
