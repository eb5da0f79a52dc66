// Translation between the window's shared settings and block 0 of the image.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "flash_image.h"

namespace zelbrix {

// Item texts of the lists, index for index: the window shows them and the
// image reports use them.
inline constexpr std::array<const char16_t*, 2> kTypeTexts{u"RS232", u"IR"};
inline constexpr std::array<const char16_t*, kParityMax + 1> kParityTexts{u"NON", u"EVEN", u"ODD"};
// RelayLink values 0 to 4.
inline constexpr std::array<const char16_t*, kRelayCount> kRelayTexts{
    u"Non", u"Up Relay", u"Down Relay", u"Open Relay", u"Close Relay"};

// Item indices of the settings lists.
inline constexpr int kTypeRs232 = 0;
inline constexpr int kTypeInfrared = 1;
inline constexpr int kDataBits8 = 0;
inline constexpr int kDataBits7 = 1;
inline constexpr int kStopBits1 = 0;
inline constexpr int kStopBits2 = 1;

// The settings controls as the window holds them; list values are selected
// indices (-1 for no selection).
struct SharedSettings {
  int type = kTypeRs232;
  int baud = 0;
  int parity = kParityNone;
  int dataBits = kDataBits8;
  int stopBits = kStopBits1;
  bool ascii = false;
  bool twelveKeys = false;
  bool relayTrigger = false;
  friend bool operator==(const SharedSettings&, const SharedSettings&) = default;
};

// Writes the settings into block 0, flag by flag, leaving bits 6 and 7 of the
// mode byte and every per-key byte alone. A bit-rate index outside the table
// writes no rate codes.
void collectSharedSettings(FlashImage& image, const SharedSettings& settings);

// The bit-rate list index that a reload/pcon pair selects, or nothing when the
// pair is not one the device uses (the list then shows no selection). Not the
// exact inverse of the table: 232, 244 and 250 ignore the pcon byte.
std::optional<int> baudIndexFor(std::uint8_t reload, std::uint8_t pcon);

// Block 0's parity index, first reset to none in the image when it is out of range.
int takeParityIndex(FlashImage& image);

}  // namespace zelbrix
