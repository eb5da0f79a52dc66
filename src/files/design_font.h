#pragma once

#include <QFont>

namespace zelbrix {

// The windows were designed in "MS Sans Serif" at a given pixel height; where
// that face is missing the platform picks its nearest sans-serif.
inline QFont designFont(int pixelSize) {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelSize);
  return font;
}

}  // namespace zelbrix
