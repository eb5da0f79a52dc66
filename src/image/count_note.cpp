#include "count_note.h"

#include <QCoreApplication>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

// In the installed translation: the window's language, and English where
// none is installed (the command line). The singular stands in the code, so
// that the English is whole without a translation.
struct CountNotes {
  Q_DECLARE_TR_FUNCTIONS(zelbrix::CountNotes)
};

// A cut-off tail is named byte by byte while it is short enough to read.
constexpr int kNamedBytes = 8;

std::span<const std::uint8_t> keyData(const FlashImage& image, int key) {
  return std::span<const std::uint8_t>(image.bytes())
      .subspan(std::size_t(imageOffset(key, kKeyDataOffset)), std::size_t(kKeyDataLength));
}

int storedLength(std::span<const std::uint8_t> data) {
  int length = int(data.size());
  while (length > 0 && data[std::size_t(length - 1)] == 0) --length;
  return length;
}

QString keyName(int key) { return u"K%1"_s.arg(key + 1); }

QString namedBytes(std::span<const std::uint8_t> bytes) {
  const CommandBytes shown(bytes.begin(), bytes.begin() + std::min<std::ptrdiff_t>(bytes.size(), kNamedBytes));
  QString text = commandHex(shown);
  if (bytes.size() > std::size_t(kNamedBytes)) text += u" …"_s;
  return text;
}

}  // namespace

CommandBytes storedCommand(std::span<const std::uint8_t> data) {
  return CommandBytes(data.begin(), data.begin() + storedLength(data));
}

CommandBytes storedCommand(const FlashImage& image, int key) { return storedCommand(keyData(image, key)); }

QString countNote(int key, std::span<const std::uint8_t> data, int count) {
  const int stored = storedLength(data);
  if (count > kKeyDataLength)
    return CountNotes::tr("%1 sends %2 bytes; a key holds %3").arg(keyName(key)).arg(count).arg(kKeyDataLength);
  if (count == stored) return {};
  if (count > stored) {
    const QString bytes = count == stored + 1 ? CountNotes::tr("byte %1 is 00").arg(count)
                                              : CountNotes::tr("bytes %1–%2 are 00").arg(stored + 1).arg(count);
    return (count == 1 ? CountNotes::tr("%1 sends 1 byte; %2").arg(keyName(key), bytes)
                       : CountNotes::tr("%1 sends %2 bytes; %3").arg(keyName(key)).arg(count).arg(bytes));
  }
  if (count <= 0)
    return CountNotes::tr("%1 sends none of its %2 bytes: its count is 0").arg(keyName(key)).arg(stored);
  const auto cut = data.subspan(std::size_t(count), std::size_t(stored - count));
  const QString tail = cut.size() == 1
                           ? CountNotes::tr("the last, %1, is cut off").arg(namedBytes(cut))
                           : CountNotes::tr("the last %1, %2, are cut off").arg(cut.size()).arg(namedBytes(cut));
  return CountNotes::tr("%1 sends %2 of its %3 bytes: %4").arg(keyName(key)).arg(count).arg(stored).arg(tail);
}

QString countNote(const FlashImage& image, int key) {
  return countNote(key, keyData(image, key), image.at(key, kSendCountOffset));
}

QStringList countWarnings(const FlashImage& image) {
  QStringList warnings;
  if (image.flag(FlagAscii)) return warnings;
  for (int key = 0; key < kKeyCount; ++key)
    if (QString note = countNote(image, key); !note.isEmpty()) warnings << note;
  return warnings;
}

CommandBytes bytesPastCount(std::span<const std::uint8_t> data, int count) {
  const int stored = storedLength(data);
  if (count < 0 || count >= stored) return {};
  return CommandBytes(data.begin() + count, data.begin() + stored);
}

QString lineEndHint(int key, const CommandBytes& command) {
  if (command.empty() || command.back() == 0x0D || command.back() == 0x0A) return {};
  return CountNotes::tr("%1 does not end in \\r or \\n, which most equipment waits for").arg(keyName(key));
}

}  // namespace zelbrix
