// Image files (".232", ".IR"): the 2048 image bytes from offset 0, nothing else.
#pragma once

#include <QString>

#include "../image/flash_image.h"

namespace zelbrix {

// Reads up to 2048 bytes of the file into the start of the image; a shorter
// file leaves the rest of the image as it was, a longer one gives its first
// 2048 bytes. On failure the image is untouched and the reason is returned.
bool readImageFile(const QString& path, FlashImage& image, QString* error);

// Writes exactly the 2048 bytes. The file is replaced only once the new
// content is complete, so a failed write leaves the old file as it was.
bool writeImageFile(const QString& path, const FlashImage& image, QString* error);

}  // namespace zelbrix
