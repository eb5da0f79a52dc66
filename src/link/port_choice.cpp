#include "port_choice.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

constexpr auto kIndexKey = "ComPortIndex";
const QString kStationSlots = u"Station/Slots"_s;
const QString kStationRecordFile = u"Station/RecordFile"_s;
const QString kTryPort = u"Try/Port"_s;
const QString kStationDatabase = u"Station/Database"_s;
const QString kPortPrefix = u"COM"_s;

// Whether the settings file holds `key=value` in `[section]`, the value
// exactly as given (spaces around the '=' and at the ends aside, which the
// file's reader drops too).
bool fileHoldsEntry(const QString& fileName, const QString& section, const QString& key, const QString& value) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return false;
  QString current;
  bool found = false;
  for (const QByteArray& raw : file.readAll().split('\n')) {
    const QString line = QString::fromUtf8(raw).trimmed();
    if (line.startsWith(u'[') && line.endsWith(u']')) {
      current = line.mid(1, line.size() - 2).trimmed();
      continue;
    }
    const qsizetype equals = line.indexOf(u'=');
    if (current != section || equals < 0 || line.left(equals).trimmed() != key) continue;
    // The last line of a key is the one that counts. Spaces after a final
    // comma are an empty last part that the reader drops ("a, " reads as
    // "a,"), not spaces at the end: Qt writes a list back that way, and a
    // refused entry must stay refused once the file is stored.
    QString end = QString::fromUtf8(raw);
    if (end.endsWith(u'\r')) end.chop(1);
    const bool spaceAfterFinalComma = (end.endsWith(u' ') || end.endsWith(u'\t')) && line.endsWith(u',');
    found = !spaceAfterFinalComma && line.mid(equals + 1).trimmed() == value;
  }
  return found;
}

}  // namespace

PathFault pathFaultOf(const QString& path) {
  // A device is opened by its path's bytes up to the first NUL; bytes that
  // were no UTF-8 were read as U+FFFD and would be written back otherwise.
  // Either way the path opened would not be the one written.
  if (path.contains(QChar(0))) return PathFault::NulCharacter;
  if (path.contains(QChar(QChar::ReplacementCharacter))) return PathFault::NotUtf8;
  return PathFault::None;
}

QString pathFaultText(PathFault fault) {
  switch (fault) {
    case PathFault::None: return {};
    case PathFault::NulCharacter: return u"holds a NUL character, which no device path has"_s;
    case PathFault::NotUtf8: return u"holds bytes that are no UTF-8 text (read as U+FFFD)"_s;
  }
  return {};
}

QString devicePathFault(const QString& path) { return pathFaultText(pathFaultOf(path)); }

QString EntryProblem::english() const {
  switch (kind) {
    case Kind::None: return {};
    case Kind::BadPath: return u"the [Ports] entry %1 in %2 %3"_s.arg(portName, file, pathFaultText(fault));
    case Kind::SplitAtCommas:
      return u"the [Ports] entry %1 in %2 is split at its commas and cannot be read back exactly as "
             u"written; put the whole path in double quotes: %1=\"...\""_s.arg(portName, file);
    case Kind::NotAPath: return u"the [Ports] entry %1 in %2 is not a device path"_s.arg(portName, file);
  }
  return {};
}

QString StoreFailure::english() const {
  switch (kind) {
    case Kind::None: return {};
    case Kind::NotWritable: return u"%1 cannot be written"_s.arg(file);
    case Kind::AccessError: return u"%1: the settings store cannot be written"_s.arg(file);
    case Kind::FormatError: return u"%1: the settings store is damaged"_s.arg(file);
    case Kind::Rewritten:
      return u"%1 was damaged: it has been rewritten, and the lines that could not be read are gone. "
             u"Check its [Ports] entries."_s.arg(file);
  }
  return {};
}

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

void PortChoiceStore::keepPortEntriesExact() {
  // Qt writes a list back with a space after each comma: a [Ports] entry
  // that is read exactly now is written back as one quoted path, so that it
  // still is afterwards.
  for (const QString& name : portListItems()) {
    const QString key = u"Ports/"_s + name;
    if (settings_->value(key).typeId() != QMetaType::QStringList) continue;
    const Target exact = target(name);
    if (!exact.devicePath.isEmpty()) settings_->setValue(key, exact.devicePath);
  }
}

StoreFailure PortChoiceStore::failure() const {
  if (!settings_->isWritable()) return {StoreFailure::Kind::NotWritable, settings_->fileName()};
  return {settings_->status() == QSettings::FormatError ? StoreFailure::Kind::FormatError
                                                         : StoreFailure::Kind::AccessError,
          settings_->fileName()};
}

bool PortChoiceStore::saveIndex(int listIndex, StoreFailure* error, StoreFailure* damage) {
  keepPortEntriesExact();
  settings_->setValue(QLatin1StringView(kIndexKey), listIndex);
  settings_->sync();
  const QSettings::Status status = settings_->status();
  if (status == QSettings::NoError) return true;
  // The status keeps the first error met, a damaged file read as much as a
  // failed write: only what the file holds now tells whether it was stored.
  if (indexOnDisk() != listIndex) {
    if (error) *error = failure();
    return false;
  }
  if (status == QSettings::FormatError && !rewriteReported_) {
    rewriteReported_ = true;
    if (damage) *damage = {StoreFailure::Kind::Rewritten, settings_->fileName()};
  }
  return true;
}

QStringList PortChoiceStore::stationPorts() const {
  QStringList ports;
  const int count = settings_->beginReadArray(kStationSlots);
  for (int i = 0; i < count; ++i) {
    settings_->setArrayIndex(i);
    const QString port = settings_->value(u"port"_s).toString().trimmed();
    if (!port.isEmpty()) ports << port;
  }
  settings_->endArray();
  return ports;
}

QString PortChoiceStore::tryPort() const { return settings_->value(kTryPort).toString(); }

bool PortChoiceStore::saveTryPort(const QString& port) {
  keepPortEntriesExact();
  settings_->setValue(kTryPort, port);
  settings_->sync();
  return settings_->status() == QSettings::NoError;
}

QString PortChoiceStore::stationRecordFile() const { return settings_->value(kStationRecordFile).toString(); }

bool PortChoiceStore::saveStation(const QStringList& ports, const QString& recordFile, StoreFailure* error) {
  keepPortEntriesExact();
  settings_->remove(kStationSlots);
  settings_->beginWriteArray(kStationSlots, int(ports.size()));
  for (int i = 0; i < ports.size(); ++i) {
    settings_->setArrayIndex(i);
    settings_->setValue(u"port"_s, ports[i]);
  }
  settings_->endArray();
  if (recordFile.isEmpty())
    settings_->remove(kStationRecordFile);
  else
    settings_->setValue(kStationRecordFile, recordFile);
  settings_->sync();
  if (settings_->status() == QSettings::NoError) return true;
  // The status keeps the first error met, a damaged file read as much as a
  // failed write: only what the file holds now tells whether it was stored.
  QTemporaryDir dir;
  if (const auto disk = readAfresh(dir)) {
    QStringList stored;
    const int count = disk->beginReadArray(kStationSlots);
    for (int i = 0; i < count; ++i) {
      disk->setArrayIndex(i);
      stored << disk->value(u"port"_s).toString();
    }
    disk->endArray();
    if (stored == ports && disk->value(kStationRecordFile).toString() == recordFile) return true;
  }
  if (error) *error = failure();
  return false;
}

std::unique_ptr<QSettings> PortChoiceStore::readAfresh(QTemporaryDir& dir) const {
#ifdef Q_OS_WIN
  // The registry is read afresh by every QSettings.
  if (settings_->format() == QSettings::NativeFormat)
    return std::make_unique<QSettings>(settings_->fileName(), QSettings::NativeFormat);
#endif
  // Every QSettings of one file shares what it holds in memory, written or
  // not; a copy of the file is read by itself.
  const QString copy = dir.filePath(u"read-back.ini"_s);
  if (!dir.isValid() || !QFile::copy(settings_->fileName(), copy)) return nullptr;
  return std::make_unique<QSettings>(copy, QSettings::IniFormat);
}

std::optional<int> PortChoiceStore::indexOnDisk() const {
  QTemporaryDir dir;
  const auto disk = readAfresh(dir);
  if (!disk) return std::nullopt;
  bool ok = false;
  const int index = disk->value(QLatin1StringView(kIndexKey)).toInt(&ok);
  return ok ? std::optional<int>(index) : std::nullopt;
}

std::vector<PortChoiceStore::MisplacedEntry> PortChoiceStore::misplacedPortEntries() const {
  static const QRegularExpression portKey(u"^COM([1-9][0-9]?)$"_s, QRegularExpression::CaseInsensitiveOption);
  std::vector<MisplacedEntry> found;
  for (const QString& path : settings_->allKeys()) {
    const QStringList parts = path.split(u'/');
    if (parts.size() > 2) continue;
    const QString section = parts.size() == 2 ? parts[0] : QString();
    const QString& key = parts.constLast();
    const auto match = portKey.match(key);
    if (!match.hasMatch() || match.captured(1).toInt() > kPortCount) continue;
    const QString portName = kPortPrefix + match.captured(1);
    if (section == u"Ports"_s && key == portName) continue;  // read as it is
    const QVariant value = settings_->value(path);
    found.push_back({section, key,
                     value.typeId() == QMetaType::QStringList ? value.toStringList().join(u',') : value.toString(),
                     portName});
  }
  return found;
}

PortChoiceStore::Target PortChoiceStore::refused(const QString& portName, EntryProblem::Kind kind,
                                                 PathFault fault) const {
  Target target;
  target.entry = {kind, fault, portName, settings_->fileName()};
  target.problem = target.entry.english();
  return target;
}

PortChoiceStore::Target PortChoiceStore::target(const QString& portName) const {
  Target found = targetAsWritten(portName);
  if (const PathFault fault = pathFaultOf(found.devicePath); fault != PathFault::None)
    return refused(portName, EntryProblem::Kind::BadPath, fault);
  return found;
}

PortChoiceStore::Target PortChoiceStore::targetAsWritten(const QString& portName) const {
  const QString key = u"Ports/"_s + portName;
  const QVariant entry = settings_->value(key);
  if (entry.typeId() == QMetaType::QStringList) {
    // The INI reader takes an unquoted comma as a list separator and drops
    // the spaces and tabs around it, so joining the parts gives back what was
    // written only when the file shows just that. Anything else is refused:
    // a guess could open a device the user never named.
    // (The registry has no file to look at: a list there is always refused.)
    const QString joined = entry.toStringList().join(u',');
    if (fileHoldsEntry(settings_->fileName(), u"Ports"_s, portName, joined)) return {joined, {}, {}};
    return refused(portName, EntryProblem::Kind::SplitAtCommas);
  }
  if (entry.isValid() && !entry.canConvert<QString>()) return refused(portName, EntryProblem::Kind::NotAPath);
  const QString override = entry.toString().trimmed();
  if (!override.isEmpty()) return {override, {}, {}};
  bool ok = false;
  const int number = portName.mid(kPortPrefix.size()).toInt(&ok);
  if (!ok || number < 1) return {};
#ifdef Q_OS_WIN
  return {portName, {}, {}};
#else
  return {u"/dev/ttyS%1"_s.arg(number - 1), {}, {}};
#endif
}

QString PortChoiceStore::stationDatabase() const { return settings_->value(kStationDatabase).toString(); }

bool PortChoiceStore::saveStationDatabase(const QString& url, StoreFailure* error) {
  keepPortEntriesExact();
  if (url.isEmpty())
    settings_->remove(kStationDatabase);
  else
    settings_->setValue(kStationDatabase, url);
  settings_->sync();
  if (settings_->status() == QSettings::NoError) return true;
  QTemporaryDir dir;
  if (const auto disk = readAfresh(dir); disk && disk->value(kStationDatabase).toString() == url) return true;
  if (error) *error = failure();
  return false;
}

}  // namespace zelbrix
