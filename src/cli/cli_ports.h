// The files the command line builds from port names.
#pragma once

#include <QString>

namespace zelbrix::cli {

// The port as a piece of a file name: a device path loses its "/dev/" and
// has its other slashes turned into '_'.
QString portFileName(const QString& given);

// OUTPUT with "{port}" replaced by the port's file name.
QString outputPathFor(const QString& pattern, const QString& given);

}  // namespace zelbrix::cli
