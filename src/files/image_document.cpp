#include "image_document.h"

#include <QFileInfo>

#include "image_file.h"

namespace zelbrix {

void ImageDocument::takePath(const QString& path) {
  path_ = path;
  emit pathChanged(path_);
}

bool ImageDocument::open(const QString& path, QString* error) {
  FlashImage image;
  if (!readWholeImageFile(path, image, error)) return false;
  open(path, image);
  return true;
}

void ImageDocument::open(const QString& path, const FlashImage& image) {
  image_ = image;
  fileOpened_ = 1;
  takePath(path);
  emit imageReplaced();
}

bool ImageDocument::save(QString* error) {
  if (!writeImageFile(path_, image_, error)) return false;
  emit saved(path_);
  return true;
}

bool ImageDocument::saveAs(const QString& path, QString* error) {
  if (!writeImageFile(path, image_, error)) return false;
  takePath(path);
  emit saved(path);
  return true;
}

bool ImageDocument::needsOverwriteConfirmation(const QString& path) {
  // A file that exists counts as existing even when it cannot be read, so
  // that it is never replaced without the question.
  const QFileInfo target(path);
  if (!target.exists() || target.isDir()) return false;
  overwriteTarget_ = path;
  return true;
}

void ImageDocument::restorePath(const QString& path) {
  if (path != path_) takePath(path);
}

}  // namespace zelbrix
