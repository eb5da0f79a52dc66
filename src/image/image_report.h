// Reports over an image for people and scripts: what a byte offset means,
// how two images differ and what an image's settings and keys decode to.
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "flash_image.h"
#include "wording.h"

namespace zelbrix {

// Where an offset lies, in words a user understands: "K3 command byte 17"
// (command bytes counted from 1, as the grid cells are), "K1 send count",
// "shared bit rate code (block 0)", "block 12 byte 40". In English for
// files and the command line; Wording::Shown in the window's language.
QString describeOffset(int offset, Wording wording = Wording::English);

// A byte as "0x" and two upper-case hexadecimal digits.
QString hexByteText(std::uint8_t value);

// The field an offset belongs to, without the byte number ("K3 command",
// "K1 reserved", "block 12"); differences are grouped by it.
QString fieldOf(int offset, Wording wording = Wording::English);

// expected is the byte of the first image, found that of the second.
struct ByteDifference {
  int offset;
  std::uint8_t expected;
  std::uint8_t found;
};

// Every offset at which the images differ, in ascending order.
std::vector<ByteDifference> differingBytes(const FlashImage& a, const FlashImage& b);
// The same against an answer that may have come short: only the bytes that
// came are compared (bytes that never came are not "found" to differ).
std::vector<ByteDifference> differingBytes(const FlashImage& expected, std::span<const std::uint8_t> found);

// "offset 288 (K3 command byte 17): expected 0x12, found 0x00"
QString differenceLine(const ByteDifference& difference, Wording wording = Wording::English);

// Grouped by field, a heading with its count above the group's bytes, then the
// total ("The images are equal." when there is nothing).
QString diffText(const std::vector<ByteDifference>& differences);
// {"differences": N, "items": [{"offset", "a", "b", "where"}, ...]}
QJsonObject diffJson(const std::vector<ByteDifference>& differences);
// {"offset", "expected", "found", "where"}, as verification reports list them.
QJsonObject differenceJson(const ByteDifference& difference);

// One decoded shared setting: "Bit rate" and "38400".
struct SettingWords {
  QString label;
  QString value;
};
// Output, bit rate, parity, data bits, stop bits, 12 keys, relay trigger and
// key data (ASCII or hex), in that order; codes that match no list entry are
// given as "unknown (...)".
std::vector<SettingWords> sharedSettingsWords(const FlashImage& image);

// One key in words, its command as the command line shows it: the first
// SendCount bytes of an image whose commands are bytes, the bytes up to the
// first 00 of an image in ASCII mode.
struct KeyWords {
  QString count;      // "5"
  QString countNote;  // "more than the 112 command bytes; all shown" for a count above 112
  QString relay;  // "Up Relay", or "none (0x09)" for a value outside the list
  QString hex;    // the command in hexadecimal, "50 57 52 20 4F 4E 0D"
  QString text;   // the same bytes as text with escapes, "PWR ON\r"
  // Bytes mode: the bytes stored past the count up to the last non-zero one
  // ("0D"), which the key does not send; empty when there are none.
  QString pastCount;
  // Bytes mode: the count note (count_note.h); empty when count and command agree.
  QString warning;
};
KeyWords keyWords(const FlashImage& image, int key);

// Each shared byte of blocks 1 to 8 that no longer matches block 0:
// "offset 387 (shared bit rate code (block 3)): 0xFE, block 0 has 0xFD".
QStringList sharedDisagreementLines(const FlashImage& image);
// The same as differences: expected is block 0's byte, found the block's.
std::vector<ByteDifference> sharedDisagreements(const FlashImage& image);

// The SHA-256 of the 2048 bytes as 64 lower-case hexadecimal digits, as
// sha256sum prints it for the image file.
QString imageSha256(const FlashImage& image);

// The decoded shared settings, the nine keys (with their count notes) and
// any shared byte of blocks 1 to 8 that no longer matches block 0. The JSON
// form is infoJson (image_json.h).
// `keyNotes` (K1 to K9, empty where there is none) each follow their key's
// lines, indented.
QString infoText(const FlashImage& image, const QStringList& keyNotes = {});

}  // namespace zelbrix
