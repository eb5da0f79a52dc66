// A key's command as typed or pasted, in either view: what is taken is at
// most 112 bytes, is given in ASCII characters alone (a byte from 0x80 up
// only as \xHH or a hexadecimal pair, never as é in UTF-8 or Latin-1) and,
// printed back in the same view, reads as the same bytes; what is refused
// says where. A checksum added keeps the rest.
#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "image/command_text.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

namespace {

CommandParse parsed(const QString& text, CommandView view) {
  const CommandParse result = parseCommand(text, view);
  if (result.ok()) {
    FUZZ_CHECK(result.bytes.size() <= std::size_t(kCommandMax));
    // One byte is one byte: escapes and hexadecimal digits are ASCII, so a
    // text taken holds nothing from U+0080 up.
    for (const QChar c : text) FUZZ_CHECK(c.unicode() < 0x80);
  } else {
    FUZZ_CHECK(result.bytes.empty());
    FUZZ_CHECK(result.error->position >= 0 && result.error->position <= text.size());
    FUZZ_CHECK(!result.error->message().isEmpty());
  }
  return result;
}

void checkRoundTrip(const CommandBytes& bytes) {
  for (const CommandView view : {CommandView::Hex, CommandView::Ascii}) {
    const CommandParse back = parsed(formatCommand(bytes, view), view);
    FUZZ_CHECK(back.ok() && back.bytes == bytes);
  }
  // Text pasted into the hexadecimal view, marked as text.
  const CommandParse pasted = parsed(u"text:"_s + commandEscaped(bytes), CommandView::Hex);
  FUZZ_CHECK(pasted.ok() && pasted.bytes == bytes);
}

void checkChecksum(const CommandBytes& bytes, std::uint8_t kindCode, std::uint8_t from, std::uint8_t to) {
  const ChecksumKind kind = ChecksumKind(kindCode % 4);
  FUZZ_CHECK(checksumKindNamed(checksumKindName(kind)) == kind);
  const ChecksumRange range{int(from % 120), int(to % 120)};
  QString error;
  const auto result = appendChecksum(bytes, kind, range, &error);
  const bool fits = !bytes.empty() && range.from >= 1 && range.from <= range.to && range.to <= int(bytes.size()) &&
                    bytes.size() < std::size_t(kCommandMax);
  FUZZ_CHECK(result.has_value() == fits);
  if (!result) {
    FUZZ_CHECK(!error.isEmpty());
    return;
  }
  unsigned value = 0;
  for (int i = range.from - 1; i < range.to; ++i) {
    const std::uint8_t b = bytes[std::size_t(i)];
    value = kind == ChecksumKind::Xor ? value ^ b : kind == ChecksumKind::Or ? value | b : value + b;
  }
  if (kind == ChecksumKind::NegSum) value = 256 - (value & 0xFF);
  FUZZ_CHECK(result->value == std::uint8_t(value));
  CommandBytes expected = bytes;
  expected.insert(expected.begin() + range.to, result->value);
  FUZZ_CHECK(result->command == expected && result->command.size() <= std::size_t(kCommandMax));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  new QCoreApplication(*argc, *argv);
  return 0;
}

// The first byte picks the view and how the rest becomes text (UTF-8 as
// typed, or UTF-16 code units as they may come from a paste); the last three
// pick a checksum and its range.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t mode = data[0];
  const CommandView view = mode & 1 ? CommandView::Ascii : CommandView::Hex;
  const char* rest = reinterpret_cast<const char*>(data + 1);
  const qsizetype length = qsizetype(size - 1);
  QString text;
  if (mode & 2) {
    std::u16string units(std::size_t(length / 2), u'\0');
    std::memcpy(units.data(), rest, units.size() * 2);
    text = QString::fromStdU16String(units);
  } else {
    text = QString::fromUtf8(rest, length);
  }
  const CommandParse result = parsed(text, view);
  if (result.ok()) {
    checkRoundTrip(result.bytes);
    if (size >= 4) checkChecksum(result.bytes, data[size - 3], data[size - 2], data[size - 1]);
  }
  // Any bytes, up to a key's worth, print in either view and read back.
  CommandBytes raw(data + 1, data + 1 + std::min<std::size_t>(size - 1, std::size_t(kCommandMax)));
  checkRoundTrip(raw);
  for (std::uint8_t b : raw) FUZZ_CHECK(!byteName(b).isEmpty());
  return 0;
}
