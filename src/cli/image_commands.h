// The commands that read image files and touch no port.
#pragma once

#include <QString>

namespace zelbrix::cli {

int infoCommand(const QString& path, bool asJson);
// Exit 0 when the images are equal, 1 when they differ.
int diffCommand(const QString& pathA, const QString& pathB, bool asJson);

}  // namespace zelbrix::cli
