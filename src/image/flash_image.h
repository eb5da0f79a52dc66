// The device's 2048-byte configuration image: sixteen blocks of 128 bytes,
// blocks 0 to 8 belonging to the keys K1 to K9.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zelbrix {

inline constexpr int kImageSize = 2048;
inline constexpr int kBlockSize = 128;
inline constexpr int kBlockCount = kImageSize / kBlockSize;
inline constexpr int kKeyCount = 9;

// Field offsets within a block.
inline constexpr int kParityIndexOffset = 0;
inline constexpr int kPconOffset = 1;
inline constexpr int kSconOffset = 2;
inline constexpr int kBaudReloadOffset = 3;
inline constexpr int kSendCountOffset = 4;
inline constexpr int kModeFlagsOffset = 5;
inline constexpr int kRelayLinkOffset = 6;
inline constexpr int kKeyDataOffset = 16;
inline constexpr int kKeyDataLength = 112;

// Shared fields live in block 0 and are copied into every key block on each store.
inline constexpr std::array<int, 5> kSharedOffsets{kParityIndexOffset, kPconOffset, kSconOffset,
                                                   kBaudReloadOffset, kModeFlagsOffset};

enum ModeFlag : std::uint8_t {
  FlagAscii = 0x01,
  FlagSevenBits = 0x02,
  FlagNineKeys = 0x04,  // set when the 12-key option is off
  FlagTwoStopBits = 0x08,
  FlagInfrared = 0x10,
  FlagRelayTrigger = 0x20,
};

inline constexpr int kParityNone = 0;
inline constexpr int kParityEven = 1;
inline constexpr int kParityOdd = 2;
inline constexpr int kParityMax = kParityOdd;

// Register values of the device's 8051-style serial port.
inline constexpr std::uint8_t kPconNormal = 0x00;
inline constexpr std::uint8_t kPconDoubleRate = 0x80;
inline constexpr std::uint8_t kScon8Bit = 0x50;
inline constexpr std::uint8_t kScon9Bit = 0xD0;

// RelayLink values 0 to 4 name a relay ("Non", Up, Down, Open, Close).
inline constexpr int kRelayCount = 5;
// A RelayLink value that names no relay (no list item stands for it).
inline constexpr std::uint8_t kRelayNone = 0xFF;

struct BaudCode {
  const char16_t* text;
  std::uint8_t reload;
  std::uint8_t pcon;
};

// Index = item index of the bit-rate list.
inline constexpr std::array<BaudCode, 7> kBaudTable{{
    {u"2400", 232, kPconNormal},
    {u"4800", 244, kPconNormal},
    {u"9600", 250, kPconNormal},
    {u"19200", 253, kPconNormal},
    {u"38400", 253, kPconDoubleRate},
    {u"57600", 254, kPconDoubleRate},
    {u"115200", 255, kPconDoubleRate},
}};

constexpr int imageOffset(int block, int offset) { return block * kBlockSize + offset; }

class FlashImage {
 public:
  using Bytes = std::array<std::uint8_t, kImageSize>;

  FlashImage() { bytes_.fill(0); }

  std::uint8_t& at(int block, int offset) { return bytes_.at(std::size_t(imageOffset(block, offset))); }
  std::uint8_t at(int block, int offset) const { return bytes_.at(std::size_t(imageOffset(block, offset))); }
  std::uint8_t& operator[](int index) { return bytes_.at(std::size_t(index)); }
  std::uint8_t operator[](int index) const { return bytes_.at(std::size_t(index)); }

  bool flag(ModeFlag f) const { return (at(0, kModeFlagsOffset) & f) != 0; }
  // Flags change one bit at a time so that bits 6 and 7 keep their loaded value.
  void setFlag(ModeFlag f, bool on);

  // Copies bytes 0, 1, 2, 3 and 5 of block 0 into the same offsets of blocks 0 to 8.
  void copySharedToKeyBlocks();

  Bytes& bytes() { return bytes_; }
  const Bytes& bytes() const { return bytes_; }
  friend bool operator==(const FlashImage&, const FlashImage&) = default;

 private:
  Bytes bytes_;
};

}  // namespace zelbrix
