// A key's command as one line of text, in the forms technicians copy from
// equipment manuals: text with C-style escapes ("PWR ON\r") or hexadecimal
// pairs ("02 00 00 00 00 02", "0x02,0x00", "$02 $00", "02h 00h"). One byte
// is always one byte: the text form never produces UTF-8 or double-byte
// characters.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "flash_image.h"

namespace zelbrix {

using CommandBytes = std::vector<std::uint8_t>;

// A key holds at most this many command bytes.
inline constexpr int kCommandMax = kKeyDataLength;

// How the command line shows a command, after the grid's mode.
enum class CommandView { Hex, Ascii };

struct CommandError {
  // 1-based position of the character at fault in the text as given; 0 when
  // the text as a whole is (too long).
  int position = 0;
  QString reason;
  // "position 5: \q is not an escape", or the reason alone.
  QString message() const;
};

struct CommandParse {
  CommandBytes bytes;
  std::optional<CommandError> error;
  bool ok() const { return !error.has_value(); }
};

// Reads a command line. The hexadecimal view reads hexadecimal pairs, except
// a line that starts with a backslash, a double quote (up to the closing
// one) or "text:", which is text with escapes. The ASCII view reads text with
// escapes, except a line that starts with "0x" or "hex:", which is
// hexadecimal. Nothing over kCommandMax bytes is accepted.
CommandParse parseCommand(const QString& text, CommandView view);
// True when parseCommand reads `text` as text with escapes, false when as
// hexadecimal pairs.
bool readsAsText(const QString& text, CommandView view);

// Where the escaped text of a line the hexadecimal view reads as text
// stands: inside the double quotes (up to the closing one no backslash
// escapes, with nothing but spaces after it), after "text:", or from the
// start; or why the quotes are wrong.
struct TextPart {
  qsizetype begin = 0;
  qsizetype end = 0;
  std::optional<CommandError> error;
};
TextPart textPart(const QString& text);

// "50 57 52 20 4F 4E 0D": two upper-case digits a byte, one space between.
QString commandHex(const CommandBytes& bytes);
// "PWR ON\r": printable ASCII as it stands, \r \n \t \0 \\ and \xHH for the
// rest. A text that would read as hexadecimal in the ASCII view ("0x…",
// "hex:…") starts with an escape, so that it reads back as the same bytes.
QString commandEscaped(const CommandBytes& bytes);
QString formatCommand(const CommandBytes& bytes, CommandView view);

// The command a key sends as the command line shows it: the first SendCount
// bytes in the hexadecimal view, the bytes up to the first 00 in the ASCII
// view (where the count is hidden).
CommandBytes keyCommand(const FlashImage& image, int key, CommandView view);

// The name of a byte for a tooltip: "CR", "NUL", "'A'", "0xA9".
QString byteName(std::uint8_t value);

enum class ChecksumKind { Sum, Xor, Or, NegSum };

// "sum", "xor", "or", "negsum".
QString checksumKindName(ChecksumKind kind);
std::optional<ChecksumKind> checksumKindNamed(const QString& name);

// Bytes from..to of a command, counted from 1, both included.
struct ChecksumRange {
  int from = 1;
  int to = 0;
};

// The whole command, less a final carriage return (which stays last).
ChecksumRange defaultChecksumRange(const CommandBytes& bytes);

struct ChecksumResult {
  std::uint8_t value = 0;
  ChecksumRange range;
  // The command with the checksum inserted right after the range.
  CommandBytes command;
};

// Fails, saying why, when the range is empty or outside the command or the
// command would grow past kCommandMax.
std::optional<ChecksumResult> appendChecksum(const CommandBytes& bytes, ChecksumKind kind, ChecksumRange range,
                                             QString* error);

// "checksum: 73 (xor of bytes 2–19)": what was inserted, in the words the
// command line and the window both show.
QString checksumLine(const ChecksumResult& result, ChecksumKind kind);

}  // namespace zelbrix
