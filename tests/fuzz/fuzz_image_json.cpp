// An image's JSON as `zelbrix-cli build` reads it: anything taken becomes an
// image that is written as exactly 2048 bytes, and `info --json` of that
// image reads back to the same bytes; anything refused says which field and
// why. Every input is also taken as an image's bytes, whose JSON must read
// back to them.
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>

#include <algorithm>
#include <cstring>

#include "files/image_file.h"
#include "fuzz_support.h"
#include "image/image_json.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

namespace {

// infoJson's object, through its text as a script would keep it, read back.
void checkRoundTrip(const FlashImage& image) {
  const QJsonObject info = infoJson(image);
  const QJsonDocument text = QJsonDocument::fromJson(QJsonDocument(info).toJson());
  FUZZ_CHECK(text.isObject());
  JsonFieldError error;
  const auto back = imageFromJson(text.object(), &error);
  FUZZ_CHECK(back && *back == image);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  new QCoreApplication(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

  FlashImage asBytes;
  std::copy_n(data, std::min(size, std::size_t(kImageSize)), asBytes.bytes().begin());
  checkRoundTrip(asBytes);

  const QJsonDocument document = QJsonDocument::fromJson(bytes);
  if (!document.isObject()) return 0;
  JsonFieldError error;
  const auto image = imageFromJson(document.object(), &error);
  if (!image) {
    FUZZ_CHECK(!error.message().isEmpty());
    return 0;
  }
  const QString path = fuzz::scratchFile({}, ".232");
  QString writeError;
  FUZZ_CHECK(writeImageFile(path, *image, &writeError, WriteMode::AtomicOnly));
  QFile written(path);
  FUZZ_CHECK(written.open(QIODevice::ReadOnly));
  const QByteArray file = written.readAll();
  written.close();
  QFile::remove(path);
  FUZZ_CHECK(file.size() == kImageSize && std::memcmp(file.constData(), image->bytes().data(), kImageSize) == 0);
  checkRoundTrip(*image);
  return 0;
}
