// The editor's document: the image, the file it belongs to, and the file
// commands on them. No widgets: the window asks the user and shows failures,
// and follows the document through its signals.
#pragma once

#include <QObject>
#include <QString>

#include "../image/flash_image.h"

namespace zelbrix {

class ImageDocument : public QObject {
  Q_OBJECT
 public:
  explicit ImageDocument(QObject* parent = nullptr) : QObject(parent) {}

  FlashImage& image() { return image_; }
  const FlashImage& image() const { return image_; }

  // The file that Save writes to and the caption names; empty until a file
  // has been opened or written under Save As.
  const QString& path() const { return path_; }
  bool namesFile() const { return !path_.isEmpty(); }
  // 1 once a file has been opened; never reset.
  const int& fileOpened() const { return fileOpened_; }

  // Loads the file into the image and takes its path. On failure nothing
  // changes and `error` says why.
  bool open(const QString& path, QString* error);
  // Takes `image`, read from the file `path`, as the document's.
  void open(const QString& path, const FlashImage& image);
  // Writes the image into path().
  bool save(QString* error);
  // Writes the image into `path` and takes it as the document's path; on
  // failure the old file and the path stay as they were.
  bool saveAs(const QString& path, QString* error);

  // Save As onto a file that exists waits for the user's agreement: true
  // when `path` is such a file; it is kept for saveConfirmedOverwrite().
  bool needsOverwriteConfirmation(const QString& path);
  bool saveConfirmedOverwrite(QString* error) { return saveAs(overwriteTarget_, error); }
  const QString& overwriteTarget() const { return overwriteTarget_; }

  // Undo and redo bring back the file an undone Open replaced; the image is
  // theirs to set. An empty path names no file.
  void restorePath(const QString& path);

 signals:
  // The path changed (an open, a write under Save As, an undo or redo).
  void pathChanged(const QString& path);
  // A file was loaded: the whole image is new.
  void imageReplaced();
  // The image was written to `path` (save, save as).
  void saved(const QString& path);

 private:
  void takePath(const QString& path);

  FlashImage image_;
  QString path_;
  int fileOpened_ = 0;
  QString overwriteTarget_;
};

}  // namespace zelbrix
