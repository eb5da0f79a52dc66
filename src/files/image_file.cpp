#include "image_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

// Why a file is no image, in the installed translation: the window's
// language, English for the command line (which installs none).
struct ImageFileText {
  Q_DECLARE_TR_FUNCTIONS(zelbrix::ImageFileText)
};

QString notRegular() { return ImageFileText::tr("Not a regular file."); }

QString notRegularReason(const QFileInfo& info) {
  return info.isDir() ? ImageFileText::tr("Not a regular file: it is a folder.") : notRegular();
}

}  // namespace

// On Unix the file is opened without waiting (a FIFO with no writer would
// otherwise hang the caller) and checked through the open descriptor, so a
// file swapped for something else after a check cannot slip through.
bool openRegularFile(const QString& path, QFile& file, qint64* size, QString* error) {
  const QFileInfo info(path);
  if (info.exists() && !info.isFile()) {
    if (error) *error = notRegularReason(info);
    return false;
  }
#ifdef Q_OS_UNIX
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (error) *error = notRegular();
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    if (error) *error = file.errorString();
    return false;
  }
  *size = qint64(st.st_size);
#else
  file.setFileName(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  *size = file.size();
#endif
  return true;
}

namespace {

bool readInto(QFile& file, FlashImage& image, QString* error) {
  const QByteArray bytes = file.read(kImageSize);
  if (file.error() != QFileDevice::NoError) {
    if (error) *error = file.errorString();
    return false;
  }
  std::copy(bytes.begin(), bytes.end(), image.bytes().begin());
  return true;
}

}  // namespace

bool readWholeImageFile(const QString& path, FlashImage& image, QString* error) {
  QFile file;
  qint64 size = 0;
  if (!openRegularFile(path, file, &size, error)) return false;
  if (size != kImageSize) {
    if (error) *error = ImageFileText::tr("It holds %1 bytes; an image holds %2.").arg(size).arg(kImageSize);
    return false;
  }
  FlashImage read;
  if (!readInto(file, read, error)) return false;
  if (file.pos() != kImageSize) {
    if (error) *error = ImageFileText::tr("Only %1 of its bytes could be read.").arg(file.pos());
    return false;
  }
  image = read;
  return true;
}

QString withDefaultSuffix(const QString& path, const QString& suffix) {
  if (!QFileInfo(path).suffix().isEmpty()) return path;
  return path + u'.' + suffix;
}

bool writeFileAtomically(const QString& path, const std::function<bool(QIODevice&, QString*)>& write, QString* error,
                         WriteMode mode) {
  QSaveFile file(path);
  file.setDirectWriteFallback(mode == WriteMode::AtomicWherePossible);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  if (!write(file, error)) {
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}

bool writeImageFile(const QString& path, const FlashImage& image, QString* error, WriteMode mode) {
  const auto& bytes = image.bytes();
  return writeFileAtomically(
      path,
      [&](QIODevice& file, QString* why) {
        if (file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) == qint64(bytes.size()))
          return true;
        if (why) *why = file.errorString();
        return false;
      },
      error, mode);
}

}  // namespace zelbrix
