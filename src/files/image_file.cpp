#include "image_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zelbrix {

bool readImageFile(const QString& path, FlashImage& image, QString* error) {
  QFile file(path);
  if (QFileInfo(path).isDir()) {
    if (error) *error = u"It is a folder, not a file."_s;
    return false;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  const QByteArray bytes = file.read(kImageSize);
  if (file.error() != QFileDevice::NoError) {
    if (error) *error = file.errorString();
    return false;
  }
  std::copy(bytes.begin(), bytes.end(), image.bytes().begin());
  return true;
}

bool writeImageFile(const QString& path, const FlashImage& image, QString* error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  const auto& bytes = image.bytes();
  if (file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size())) {
    if (error) *error = file.errorString();
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}

}  // namespace zelbrix
