// Image files and what is reported of an image: the file reader takes
// exactly 2048 bytes or leaves the image alone; info (text and JSON) says
// what the bytes hold; diff finds every differing byte and nothing else, and
// nothing between an image and itself.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cstring>

#include "files/image_file.h"
#include "fuzz_support.h"
#include "image/command_text.h"
#include "image/image_json.h"
#include "image/image_report.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

namespace {

FlashImage imageFrom(const std::uint8_t* data, std::size_t size) {
  FlashImage image;
  std::copy_n(data, std::min(size, std::size_t(kImageSize)), image.bytes().begin());
  return image;
}

void checkFileReader(const std::uint8_t* data, std::size_t size) {
  const QString path = fuzz::scratchFile(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), ".232");
  FlashImage read;
  read.bytes().fill(0x5A);
  const FlashImage before = read;
  QString error;
  const bool ok = readWholeImageFile(path, read, &error);
  QFile::remove(path);
  FUZZ_CHECK(ok == (size == std::size_t(kImageSize)));
  if (ok)
    FUZZ_CHECK(std::memcmp(read.bytes().data(), data, size) == 0);
  else
    FUZZ_CHECK(read == before && !error.isEmpty());
}

void checkInfo(const FlashImage& image) {
  FUZZ_CHECK(!infoText(image).isEmpty());
  const QJsonObject info = infoJson(image);
  // What scripts read must survive being written and read as JSON.
  FUZZ_CHECK(QJsonDocument::fromJson(QJsonDocument(info).toJson()).object() == info);
  const QJsonArray keys = info.value(u"keys"_s).toArray();
  FUZZ_CHECK(keys.size() == kKeyCount);
  for (int key = 0; key < kKeyCount; ++key) {
    const QJsonObject k = keys[key].toObject();
    FUZZ_CHECK(k.value(u"key"_s).toInt() == key + 1);
    FUZZ_CHECK(k.value(u"count"_s).toInt() == image.at(key, kSendCountOffset));
    const QByteArray data = QByteArray::fromHex(k.value(u"data_hex"_s).toString().toLatin1());
    FUZZ_CHECK(data.size() == kKeyDataLength);
    for (int i = 0; i < kKeyDataLength; ++i) FUZZ_CHECK(std::uint8_t(data[i]) == image.at(key, kKeyDataOffset + i));

    // The key in words: the bytes it sends (the first `count` of them, or
    // with the ASCII flag those up to the first 00), in hexadecimal and as
    // text with escapes that reads back as the same bytes.
    const KeyWords words = keyWords(image, key);
    int shown = std::min<int>(image.at(key, kSendCountOffset), kKeyDataLength);
    if (image.flag(FlagAscii)) {
      shown = 0;
      while (shown < kKeyDataLength && image.at(key, kKeyDataOffset + shown) != 0) ++shown;
    }
    const QByteArray hex = QByteArray::fromHex(words.hex.toLatin1());
    FUZZ_CHECK(hex.size() == shown);
    for (int i = 0; i < shown; ++i) FUZZ_CHECK(std::uint8_t(hex[i]) == image.at(key, kKeyDataOffset + i));
    const CommandParse text = parseCommand(words.text, CommandView::Ascii);
    FUZZ_CHECK(text.ok() && int(text.bytes.size()) == shown &&
               std::equal(text.bytes.begin(), text.bytes.end(), hex.begin(), hex.end(),
                          [](std::uint8_t a, char b) { return a == std::uint8_t(b); }));

    // A key's command as the command line shows it reads back as the same bytes.
    for (const CommandView view : {CommandView::Hex, CommandView::Ascii}) {
      const CommandBytes command = keyCommand(image, key, view);
      const CommandParse back = parseCommand(formatCommand(command, view), view);
      FUZZ_CHECK(back.ok() && back.bytes == command);
    }
  }
  FUZZ_CHECK(info.value(u"shared_disagreements"_s).toArray().size() == sharedDisagreementLines(image).size());
  const QString sha = imageSha256(image);
  const QByteArray bytes(reinterpret_cast<const char*>(image.bytes().data()), kImageSize);
  FUZZ_CHECK(sha == QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
}

void checkDiff(const FlashImage& a, const FlashImage& b) {
  FUZZ_CHECK(differingBytes(a, a).empty());
  FUZZ_CHECK(diffText(differingBytes(a, a)) == diffText({}));
  const auto d = differingBytes(a, b);
  std::size_t expected = 0;
  for (int i = 0; i < kImageSize; ++i) expected += a[i] != b[i];
  FUZZ_CHECK(d.size() == expected);
  for (std::size_t i = 0; i < d.size(); ++i) {
    FUZZ_CHECK(i == 0 || d[i - 1].offset < d[i].offset);
    FUZZ_CHECK(d[i].expected == a[d[i].offset] && d[i].found == b[d[i].offset]);
  }
  const auto back = differingBytes(b, a);
  FUZZ_CHECK(back.size() == d.size());
  const QJsonObject json = diffJson(d);
  FUZZ_CHECK(json.value(u"differences"_s).toInt() == int(d.size()));
  FUZZ_CHECK(json.value(u"items"_s).toArray().size() == qsizetype(d.size()));
  // One line for each differing byte.
  FUZZ_CHECK(diffText(d).count(u"\n  offset "_s) == qsizetype(d.size()));
  for (const ByteDifference& difference : d) FUZZ_CHECK(!describeOffset(difference.offset).isEmpty());
  // An answer that came short is compared only as far as it came.
  const std::size_t came = std::size_t(b[0]) * 8;
  const auto shortDiff = differingBytes(a, std::span<const std::uint8_t>(b.bytes().data(), std::min(came, b.bytes().size())));
  for (const ByteDifference& difference : shortDiff) FUZZ_CHECK(std::size_t(difference.offset) < came);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  new QCoreApplication(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  checkFileReader(data, size);
  // Any 2048 bytes (zeros after a short input); a second image from what follows.
  const FlashImage a = imageFrom(data, size);
  const FlashImage b = size > std::size_t(kImageSize) ? imageFrom(data + kImageSize, size - kImageSize) : a;
  checkInfo(a);
  checkDiff(a, b);
  return 0;
}
