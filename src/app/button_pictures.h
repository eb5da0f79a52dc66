// The pictures of the two file buttons, drawn rather than shipped as images.
#pragma once

#include <QIcon>
#include <QSize>

namespace zelbrix {

inline constexpr QSize kPictureSize{22, 20};

// An open yellow folder under the digits 232.
QIcon openFolderPicture();
// A floppy disk.
QIcon floppyPicture();

}  // namespace zelbrix
