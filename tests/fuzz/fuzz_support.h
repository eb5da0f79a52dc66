// What the fuzz targets share: a broken invariant ends the process (the
// fuzzer keeps the input as a crash), and inputs that must be files become
// files of their own.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace zelbrix::fuzz {

[[noreturn]] inline void invariantBroken(const char* what, const char* file, int line) {
  std::fprintf(stderr, "invariant broken at %s:%d: %s\n", file, line, what);
  std::abort();
}

// A file holding `bytes`, under a name this process has not used before: Qt
// keeps what it read of a settings file by the file's name.
inline QString scratchFile(const QByteArray& bytes, const char* suffix = ".txt") {
  static int count = 0;
  const QString path = QDir::temp().filePath(
      QStringLiteral("zelbrix-fuzz-%1-%2%3").arg(::getpid()).arg(++count).arg(QLatin1StringView(suffix)));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) invariantBroken("scratch file", __FILE__, __LINE__);
  return path;
}

}  // namespace zelbrix::fuzz

#define FUZZ_CHECK(condition) \
  do {                        \
    if (!(condition)) ::zelbrix::fuzz::invariantBroken(#condition, __FILE__, __LINE__); \
  } while (false)
