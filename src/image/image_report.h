// Reports over an image for people and scripts: what a byte offset means,
// how two images differ and what an image's settings and keys decode to.
#pragma once

#include <QJsonObject>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

#include "flash_image.h"

namespace zelbrix {

// Where an offset lies, in words a user understands: "K3 command byte 17"
// (command bytes counted from 1, as the grid cells are), "K1 send count",
// "shared bit rate code (block 0)", "block 12 byte 40".
QString describeOffset(int offset);

// A byte as "0x" and two upper-case hexadecimal digits.
QString hexByteText(std::uint8_t value);

// The field an offset belongs to, without the byte number ("K3 command",
// "K1 reserved", "block 12"); differences are grouped by it.
QString fieldOf(int offset);

// expected is the byte of the first image, found that of the second.
struct ByteDifference {
  int offset;
  std::uint8_t expected;
  std::uint8_t found;
};

// Every offset at which the images differ, in ascending order.
std::vector<ByteDifference> differingBytes(const FlashImage& a, const FlashImage& b);

// Grouped by field, a heading with its count above the group's bytes, then the
// total ("The images are equal." when there is nothing).
QString diffText(const std::vector<ByteDifference>& differences);
// {"differences": N, "items": [{"offset", "a", "b", "where"}, ...]}
QJsonObject diffJson(const std::vector<ByteDifference>& differences);
// {"offset", "expected", "found", "where"}, as verification reports list them.
QJsonObject differenceJson(const ByteDifference& difference);

// The decoded shared settings, the nine keys and any shared byte of blocks 1
// to 8 that no longer matches block 0.
QString infoText(const FlashImage& image);
QJsonObject infoJson(const FlashImage& image);

}  // namespace zelbrix
