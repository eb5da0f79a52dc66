#include "port_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

// Where the lock files are, in the order Qt's serial port looks for a
// folder to put its own.
const char16_t* const kLockFolders[] = {u"/var/lock", u"/etc/locks", u"/var/spool/locks",  u"/var/spool/uucp",
                                        u"/tmp",      u"/var/tmp",   u"/var/lock/lockdev", u"/run/lock"};

QString firstLine(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readLine(256)).trimmed();
}

}  // namespace

QString lockFileName(const QString& portPath) {
  QString name = portPath;
  if (name.startsWith(u"/dev/"_s)) name = name.mid(5);
  return u"LCK.."_s + name.replace(u'/', u'_');
}

std::optional<qint64> lockFilePid(const QString& lockFilePath) {
  bool ok = false;
  const qint64 pid = firstLine(lockFilePath).toLongLong(&ok);
  return ok && pid > 0 ? std::optional(pid) : std::nullopt;
}

std::optional<PortLockHolder> portLockHolder(const QString& devicePath) {
  const QString canonical = QFileInfo(devicePath).canonicalFilePath();
  const QString name = lockFileName(canonical.isEmpty() ? devicePath : canonical);
  for (const char16_t* folder : kLockFolders) {
    const QString lock = QDir(QString::fromUtf16(folder)).filePath(name);
    const auto pid = lockFilePid(lock);
    if (!pid || !QFileInfo::exists(u"/proc/%1"_s.arg(*pid))) continue;
    return PortLockHolder{lock, *pid, firstLine(u"/proc/%1/comm"_s.arg(*pid))};
  }
  return std::nullopt;
}

}  // namespace zelbrix
