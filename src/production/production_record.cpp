#include "production_record.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

#include "link/run_report.h"
#include "record_id.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

RecordWriteFailure failureOf(RecordWriteFailure::Kind kind, const QString& systemText = {}) {
  RecordWriteFailure failure;
  failure.kind = kind;
  failure.systemText = systemText;
  return failure;
}

// Sets the reason in both forms; false.
bool failed(const RecordWriteFailure& why, QString* error, RecordWriteFailure* failure) {
  if (error) *error = why.english();
  if (failure) *failure = why;
  return false;
}

#ifdef Q_OS_UNIX
RecordWriteFailure systemError(int error) {
  return failureOf(RecordWriteFailure::Kind::System, QString::fromLocal8Bit(std::strerror(error)));
}

// Opened for appending without waiting (a FIFO would otherwise hang until a
// reader came), and only when it is a regular file; -1 with the reason.
// Opened for reading too where it may be, so that its last byte can be
// looked at.
int openForAppending(const QString& path, RecordWriteFailure* error) {
  constexpr int kFlags = O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  const QByteArray name = QFile::encodeName(path);
  int fd = ::open(name.constData(), O_RDWR | kFlags, 0666);
  if (fd < 0 && errno == EACCES) fd = ::open(name.constData(), O_WRONLY | kFlags, 0666);
  if (fd < 0) {
    if (error) *error = systemError(errno);
    return -1;
  }
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (error) *error = failureOf(RecordWriteFailure::Kind::NotRegular);
    return -1;
  }
  return fd;
}

// Whether the file's last byte ends a line. A line cut short (a full disk,
// a write that failed half way) does not: the next record must not be glued
// onto it. A file that cannot be read is taken to end well.
bool endsWithNewline(int fd, off_t size) {
  if (size <= 0) return true;
  char last = '\n';
  return ::pread(fd, &last, 1, size - 1) != 1 || last == '\n';
}
#endif

}  // namespace

QString RecordWriteFailure::english() const {
  switch (kind) {
    case Kind::None: return {};
    case Kind::System: return systemText;
    case Kind::NotRegular: return u"not a regular file"_s;
    case Kind::Short: return u"only %1 of the line's %2 bytes were written (is the disk full?)"_s.arg(written).arg(size);
  }
  return {};
}

QJsonObject recordJson(const PortRunReport& report, const RecordContext& context) {
  QJsonObject record = reportJson(report);
  record.insert(u"record_id"_s, newRecordId());
  const QDateTime ended = report.endedAt.isValid() ? report.endedAt : QDateTime::currentDateTimeUtc();
  record.insert(u"time"_s, ended.toUTC().toString(Qt::ISODateWithMs));
  record.insert(u"host"_s, QSysInfo::machineHostName());
  if (context.slot) record.insert(u"slot"_s, *context.slot);
  record.insert(u"image"_s, context.image);
  record.insert(u"image_sha256"_s, context.imageSha256);
  if (context.imageUnsaved) record.insert(u"image_unsaved"_s, true);
  record.insert(u"program_version"_s, QCoreApplication::applicationVersion());
  return record;
}

bool appendRecord(const QString& path, const QJsonObject& record, QString* error) {
  return appendRecordLine(path, QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n', error);
}

bool appendRecordLine(const QString& path, QByteArray line, QString* error, RecordWriteFailure* failure) {
#ifdef Q_OS_UNIX
  RecordWriteFailure why;
  const int fd = openForAppending(path, &why);
  if (fd < 0) return failed(why, error, failure);
  // Between looking at the file's end and appending, no other writer of
  // ours appends: its line half written would look like a cut one. Where the
  // file system has no locks, the look is taken as it comes.
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  struct stat st{};
  const bool sized = ::fstat(fd, &st) == 0;
  // Still one write: the newline that ends a cut line goes with the record.
  if (sized && !endsWithNewline(fd, st.st_size)) line.prepend('\n');
  ssize_t written;
  do written = ::write(fd, line.constData(), std::size_t(line.size()));
  while (written < 0 && errno == EINTR);
  const int writeError = errno;
  // A line written in part is taken back (the lock still held, nobody else
  // appended), so that trying again cannot leave the record in the file
  // twice: all of it but the newline is a record too.
  if (written > 0 && written != line.size() && sized) {
    int cut;
    do cut = ::ftruncate(fd, st.st_size);
    while (cut != 0 && errno == EINTR);
  }
  // A file system may only tell at the close that the data did not fit.
  const bool closed = ::close(fd) == 0;
  const int closeError = errno;
  if (written != line.size()) {
    if (written < 0) return failed(systemError(writeError), error, failure);
    RecordWriteFailure cut = failureOf(RecordWriteFailure::Kind::Short);
    cut.written = written;
    cut.size = line.size();
    return failed(cut, error, failure);
  }
  if (!closed) return failed(systemError(closeError), error, failure);
  return true;
#else
  QFile file(path);
  if (!file.open(QIODevice::Append | QIODevice::Unbuffered) || file.write(line) != line.size())
    return failed(failureOf(RecordWriteFailure::Kind::System, file.errorString()), error, failure);
  return true;
#endif
}

bool recordFileUsable(const QString& path, QString* error, RecordWriteFailure* failure) {
#ifdef Q_OS_UNIX
  RecordWriteFailure why;
  const int fd = openForAppending(path, &why);
  if (fd < 0) return failed(why, error, failure);
  ::close(fd);
  return true;
#else
  QFile file(path);
  if (!file.open(QIODevice::Append))
    return failed(failureOf(RecordWriteFailure::Kind::System, file.errorString()), error, failure);
  return true;
#endif
}

QString dailyRecordPath(const QDate& day, const QString& folder) {
  return QDir(folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : folder)
      .filePath(u"production-%1.jsonl"_s.arg(day.toString(Qt::ISODate)));
}

}  // namespace zelbrix
