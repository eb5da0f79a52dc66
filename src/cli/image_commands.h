// The commands that read image files and touch no port.
#pragma once

#include <QString>

namespace zelbrix::cli {

struct Invocation;

int infoCommand(const QString& path, bool asJson);
// Exit 0 when the images are equal, 1 when they differ.
int diffCommand(const QString& pathA, const QString& pathB, bool asJson);

// Their entries in the table of commands; info --pdf writes the sheet.
int runInfo(const Invocation& invocation);
int runDiff(const Invocation& invocation);

}  // namespace zelbrix::cli
