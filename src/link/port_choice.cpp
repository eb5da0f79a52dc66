#include "port_choice.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

constexpr auto kIndexKey = "ComPortIndex";
const QString kPortPrefix = u"COM"_s;

QString statusText(QSettings::Status status) {
  switch (status) {
    case QSettings::AccessError: return u"the settings store cannot be written"_s;
    case QSettings::FormatError: return u"the settings store is damaged"_s;
    default: return u"unknown error"_s;
  }
}

}  // namespace

QStringList portListItems() {
  QStringList items;
  for (int i = 0; i < kPortCount; ++i) items << portNameFor(i);
  return items;
}

QString portNameFor(int listIndex) { return kPortPrefix + QString::number(listIndex + 1); }

PortChoiceStore::PortChoiceStore()
#ifdef Q_OS_WIN
    : settings_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::SystemScope, u"Corvane"_s,
                                            u"Lumiset"_s))
#else
    : settings_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, u"Corvane"_s,
                                            u"Lumiset"_s))
#endif
{
}

PortChoiceStore::PortChoiceStore(const QString& iniPath)
    : settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

std::optional<int> PortChoiceStore::loadIndex() const {
  const QVariant value = settings_->value(QLatin1StringView(kIndexKey));
  if (!value.isValid()) return std::nullopt;
#ifdef Q_OS_WIN
  // The registry keeps types: only a 32-bit integer value counts.
  if (value.typeId() != QMetaType::Int && value.typeId() != QMetaType::UInt) return std::nullopt;
#endif
  if (value.typeId() == QMetaType::QString) {
    // INI files hold text only: accept exactly a decimal 32-bit integer.
    bool ok = false;
    const int index = value.toString().trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(index) : std::nullopt;
  }
  bool ok = false;
  const int index = value.toInt(&ok);
  return ok ? std::optional<int>(index) : std::nullopt;
}

bool PortChoiceStore::saveIndex(int listIndex, QString* error, QString* damage) {
  settings_->setValue(QLatin1StringView(kIndexKey), listIndex);
  settings_->sync();
  const QSettings::Status status = settings_->status();
  if (status == QSettings::NoError) return true;
  // The status keeps the first error met, a damaged file read as much as a
  // failed write: only what the file holds now tells whether it was stored.
  if (indexOnDisk() != listIndex) {
    if (error) {
      *error = settings_->isWritable() ? u"%1: %2"_s.arg(settings_->fileName(), statusText(status))
                                       : u"%1 cannot be written"_s.arg(settings_->fileName());
    }
    return false;
  }
  if (status == QSettings::FormatError && !rewriteReported_) {
    rewriteReported_ = true;
    if (damage) {
      *damage = u"%1 was damaged: it has been rewritten, and the lines that could not be read are gone. "
                u"Check its [Ports] entries."_s.arg(settings_->fileName());
    }
  }
  return true;
}

std::optional<int> PortChoiceStore::indexOnDisk() const {
#ifdef Q_OS_WIN
  if (settings_->format() == QSettings::NativeFormat) {
    // The registry is read afresh by every QSettings.
    bool ok = false;
    const int index = QSettings(settings_->fileName(), QSettings::NativeFormat).value(QLatin1StringView(kIndexKey)).toInt(&ok);
    return ok ? std::optional<int>(index) : std::nullopt;
  }
#endif
  // Every QSettings of one file shares what it holds in memory, written or
  // not; a copy of the file is read by itself.
  QTemporaryDir dir;
  const QString copy = dir.filePath(u"read-back.ini"_s);
  if (!dir.isValid() || !QFile::copy(settings_->fileName(), copy)) return std::nullopt;
  bool ok = false;
  const int index = QSettings(copy, QSettings::IniFormat).value(QLatin1StringView(kIndexKey)).toInt(&ok);
  return ok ? std::optional<int>(index) : std::nullopt;
}

QString PortChoiceStore::devicePath(const QString& portName) const {
  const QString override = settings_->value(u"Ports/"_s + portName).toString().trimmed();
  if (!override.isEmpty()) return override;
  bool ok = false;
  const int number = portName.mid(kPortPrefix.size()).toInt(&ok);
  if (!ok || number < 1) return {};
#ifdef Q_OS_WIN
  return portName;
#else
  return u"/dev/ttyS%1"_s.arg(number - 1);
#endif
}

}  // namespace zelbrix
