// The status line texts keep their designed wording in the code (and in what
// compares them); a chosen language shows them translated. Each is marked
// where it is defined, in this context.
#pragma once

#include <QCoreApplication>
#include <QString>

namespace zelbrix {

inline constexpr char kStatusContext[] = "zelbrix::Status";

// A designed status text as the chosen language shows it; any other text
// (one already shown) comes back as it is.
inline QString shownStatus(const QString& designed) {
  return QCoreApplication::translate(kStatusContext, designed.toUtf8().constData());
}

}  // namespace zelbrix
