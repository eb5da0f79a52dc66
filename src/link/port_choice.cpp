#include "port_choice.h"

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

bool PortChoiceStore::saveIndex(int listIndex, QString* error) {
  if (!settings_->isWritable()) {
    if (error) *error = u"%1 cannot be written"_s.arg(settings_->fileName());
    return false;
  }
  settings_->setValue(QLatin1StringView(kIndexKey), listIndex);
  settings_->sync();
  if (settings_->status() != QSettings::NoError) {
    if (error) *error = u"%1: %2"_s.arg(settings_->fileName(), statusText(settings_->status()));
    return false;
  }
  return true;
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
