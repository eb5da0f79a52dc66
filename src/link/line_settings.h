// Line settings as people read them and as an image holds them: the output
// settings of the keypad are the settings its equipment is reached at.
#pragma once

#include <QString>

#include <array>
#include <optional>

#include "../image/flash_image.h"
#include "../image/settings_codec.h"
#include "serial_port.h"

namespace zelbrix {

// "9600 bit/s, 8 data bits, no parity, 1 stop bit"
QString lineSettingsWords(const LineSettings& settings);

// "none", "even", "odd": the words the command line prints. It takes them
// in any case, and the image's own (NON, EVEN, ODD) too.
QString parityName(LineParity parity);
std::optional<LineParity> parityNamed(const QString& name);

// The bit rates the keypad can send at (the image's list), slowest first.
bool isKeypadBitRate(int bitRate);

// The bit rates a try and the simulated equipment take: the keypad's, and
// 1200 for older equipment, slowest first.
inline constexpr std::array<int, 8> kLineBitRates{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
bool isLineBitRate(int bitRate);
// "1200, 2400, … or 115200"
QString lineBitRatesText();

// Block 0's output settings. A bit-rate or parity code that matches no list
// entry leaves that setting unknown (the settings then hold 9600 bit/s or no
// parity in its place).
struct ImageLineSettings {
  LineSettings settings;
  bool bitRateKnown = true;
  bool parityKnown = true;
};
ImageLineSettings imageLineSettings(const FlashImage& image);

// The editor's settings lists with these line settings selected; the
// output type, ASCII, 12-key and relay choices stay.
SharedSettings withLineSettings(SharedSettings shared, const LineSettings& line);

}  // namespace zelbrix
