// One key's data as the window shows it: 112 cells of text, the send count
// as decimal text and the linked relay as a list index.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "flash_image.h"

namespace zelbrix {

// Raised when the count text is not an integer; the message is the one the
// user sees.
class InvalidIntegerError : public std::runtime_error {
 public:
  explicit InvalidIntegerError(const QString& text);
  QString message() const { return QString::fromUtf8(what()); }
};

// Raised when the count is an integer outside 0 to 255, which one byte
// cannot hold; the message is the one the user sees.
class CountRangeError : public std::runtime_error {
 public:
  explicit CountRangeError(const QString& text);
};

inline constexpr int kSendCountMax = 255;

// 0 to 15 for a hexadecimal digit of either case, -1 for anything else.
int hexDigitValue(QChar c);

// Two upper-case hexadecimal digits.
QString ByteToHex(std::uint8_t value);

// Only the first two characters count, each converting by itself; a position
// that is missing or not a hexadecimal digit contributes 0 ("5" gives 0x50,
// "" gives 0x00, " A" gives 0x0A, "G1" gives 0x01).
std::uint8_t HexToByte(const QString& text);

// The integer text rules of the count: leading spaces, then a signed decimal
// in the 32-bit range, or an unsigned hexadecimal introduced by '$', 'x', 'X',
// "0x" or "0X" of at most FFFFFFFF (which is -1); nothing may follow.
std::optional<std::int32_t> parseInteger(const QString& text);

// Shown in ASCII mode for a byte from 0x80 up, which has no one-character text.
inline constexpr char16_t kNonAsciiStandIn = u'\uFFFD';

// ASCII mode: the byte as one character, the empty text for 0.
QString asciiCellText(std::uint8_t value);
// ASCII mode: the byte a cell stores, or nothing when its first character is
// not below 0x80 (the image byte then stays as it was).
std::optional<std::uint8_t> asciiCellByte(const QString& text);

struct KeyFields {
  std::array<QString, kKeyDataLength> cells;
  QString count;
  // List index; -1 for no selection, which is what a relay code that no
  // item stands for shows.
  int relay = 0;
  friend bool operator==(const KeyFields&, const KeyFields&) = default;
};

// How the editor names cell `cell` (0 to 111) of key `key` (0 to 8) to the
// user, bytes counted from 1: "K3 byte 18" (in the installed translation).
QString cellName(int key, int cell);

KeyFields renderKey(const FlashImage& image, int key, bool asciiMode);

// Writes the cells, then the count and relay, then copies the shared bytes
// into all key blocks. A relay of -1 leaves the key's relay code as it was.
// A count that is not an integer throws InvalidIntegerError, one outside 0
// to 255 CountRangeError, after the cells have been written, leaving count,
// relay and the copy undone.
void storeKey(FlashImage& image, int key, const KeyFields& fields, bool asciiMode);

}  // namespace zelbrix
