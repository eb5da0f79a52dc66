// Image files (".232", ".IR"): the 2048 image bytes from offset 0, nothing else.
#pragma once

#include <QString>

#include <functional>

#include "../image/flash_image.h"

class QIODevice;
class QFile;

namespace zelbrix {

// Opens a file for reading only when it is a regular file, and never blocks
// on the way; `size` is its size. Image files and the command line's ports
// files are read this way.
bool openRegularFile(const QString& path, QFile& file, qint64* size, QString* error);

// Reads an image file: a regular file of exactly 2048 bytes. Anything else
// (a shorter or longer file, a FIFO, terminal or device node, which could
// block or never end) is refused with the reason, and the image is untouched.
bool readWholeImageFile(const QString& path, FlashImage& image, QString* error);

// The name the user gave, with `suffix` added when it has no extension of
// its own, so that the file is found again under the filter it was saved with.
QString withDefaultSuffix(const QString& path, const QString& suffix);

enum class WriteMode {
  // Replaced only once the new content is complete; where no temporary file
  // can be made beside it (a writable file in a folder that is not), the
  // file is written in place.
  AtomicWherePossible,
  // Replaced only once the new content is complete, or not at all.
  AtomicOnly,
};

// Writes a file through `write`, which returns false with the reason when it
// fails; a failed atomic write leaves the old file as it was.
bool writeFileAtomically(const QString& path, const std::function<bool(QIODevice&, QString*)>& write, QString* error,
                         WriteMode mode = WriteMode::AtomicOnly);

// Writes exactly the 2048 bytes; a failed atomic write leaves the old file as
// it was.
bool writeImageFile(const QString& path, const FlashImage& image, QString* error,
                    WriteMode mode = WriteMode::AtomicWherePossible);

}  // namespace zelbrix
