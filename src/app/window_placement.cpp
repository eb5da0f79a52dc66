#include "window_placement.h"

#include <algorithm>

namespace zelbrix {
namespace {

// One side: the start that keeps [start, start + length) within [areaStart,
// areaStart + areaLength), moved as little as possible.
int placeAlong(int start, int length, int areaStart, int areaLength) {
  if (length >= areaLength) return areaStart;
  return std::clamp(start, areaStart, areaStart + areaLength - length);
}

}  // namespace

QRect placeWithin(const QRect& frame, const QRect& available) {
  const QPoint topLeft(placeAlong(frame.x(), frame.width(), available.x(), available.width()),
                       placeAlong(frame.y(), frame.height(), available.y(), available.height()));
  return QRect(topLeft, frame.size());
}

}  // namespace zelbrix
