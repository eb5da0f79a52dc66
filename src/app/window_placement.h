// Where a window goes on a screen.
#pragma once

#include <QRect>

namespace zelbrix {

// The place of a window whose frame is designed as `frame` within the
// screen's `available` area: the designed place when the whole frame fits;
// otherwise moved the least distance that makes it fit; along a side where
// the frame is larger than the area, starting at the area's start (so that
// the title bar and the menus stay reachable).
QRect placeWithin(const QRect& frame, const QRect& available);

}  // namespace zelbrix
