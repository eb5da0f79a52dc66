// The count against the command a key holds, in one set of words for the
// window's note, the printable sheet, `zelbrix-cli info` and the start of a
// programming run. A count one short cuts off the last byte (often the
// carriage return or the checksum); one long sends a 00 the equipment may
// reject. Both are otherwise found only on site.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>

#include "command_text.h"
#include "flash_image.h"

namespace zelbrix {

// The key's command bytes up to the last non-zero one: what the key holds,
// whatever its count.
CommandBytes storedCommand(std::span<const std::uint8_t> data);
CommandBytes storedCommand(const FlashImage& image, int key);

// Empty when the count sends exactly the bytes up to the last non-zero one;
// else, for key `key` (0 to 8):
//   "K3 sends 6 of its 7 bytes: the last, 0D, is cut off"
//   "K3 sends 9 bytes; bytes 8–9 are 00"
//   "K3 sends 200 bytes; a key holds 112"
QString countNote(int key, std::span<const std::uint8_t> data, int count);
QString countNote(const FlashImage& image, int key);

// Every key's note, K1 to K9, for an image whose commands are bytes. An
// image in ASCII mode sends a command up to its first 00 (its count is not
// shown), so it has none.
QStringList countWarnings(const FlashImage& image);

// The non-zero bytes stored past the count, from the first byte past it up
// to the last non-zero one; empty when there are none.
CommandBytes bytesPastCount(std::span<const std::uint8_t> data, int count);

// For a text command (the ASCII view) that does not end in \r or \n, which
// most equipment waits for before it acts: a hint, empty otherwise and for
// an empty command.
QString lineEndHint(int key, const CommandBytes& command);

}  // namespace zelbrix
