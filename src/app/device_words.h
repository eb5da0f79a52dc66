// A device in words for a tooltip: its path, the node it leads to and the
// names udev keeps for it whatever the order adapters are plugged in.
#pragma once

#include <QString>

namespace zelbrix {

// One a line: the path, "leads to" the node when the path is a link, then
// its by-path and by-id names. Empty for an empty path.
QString deviceWords(const QString& devicePath);

}  // namespace zelbrix
