// The settings file's [Ports] and [Station] entries, any bytes: a port name
// leads only to a path the file holds for it (or, with no entry, to its
// default device), never to the default device when its entry is refused,
// never to a path that opens as another; the station's slots lead where
// their names do. Storing the port choice or the slots never moves a name
// to another device.
#include <QCoreApplication>
#include <QSettings>

#include <map>

#include "fuzz_support.h"
#include "link/port_choice.h"
#include "link/port_names.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

namespace {

QString defaultDevice(const QString& name) { return u"/dev/ttyS%1"_s.arg(name.mid(3).toInt() - 1); }

std::map<QString, PortChoiceStore::Target> targets(const PortChoiceStore& store) {
  std::map<QString, PortChoiceStore::Target> all;
  for (const QString& name : portListItems()) all[name] = store.target(name);
  return all;
}

void checkTargets(const QString& path, const QByteArray& bytes, const PortChoiceStore& store) {
  QSettings file(path, QSettings::IniFormat);
  for (const auto& [name, target] : targets(store)) {
    FUZZ_CHECK(target.problem.isEmpty() || target.devicePath.isEmpty());
    // A path is opened by its bytes up to the first NUL, and bytes that are no
    // UTF-8 come back as U+FFFD: either would open a path never written.
    FUZZ_CHECK(!target.devicePath.contains(QChar(0)));
    FUZZ_CHECK(!target.devicePath.contains(QChar(QChar::ReplacementCharacter)));
    QString error;
    const auto resolved = resolvePort(name, store, &error);
    FUZZ_CHECK(resolved.has_value() == target.problem.isEmpty());
    if (!target.problem.isEmpty()) continue;
    FUZZ_CHECK(*resolved == target.devicePath);
    const QVariant entry = file.value(u"Ports/"_s + name);
    if (entry.typeId() == QMetaType::QStringList) {
      const QString joined = entry.toStringList().join(u',');
      FUZZ_CHECK(target.devicePath == joined && bytes.contains(joined.toUtf8()));
    } else if (!entry.toString().trimmed().isEmpty()) {
      FUZZ_CHECK(target.devicePath == entry.toString().trimmed());
    } else {
      FUZZ_CHECK(target.devicePath == defaultDevice(name));
    }
  }
}

void checkStation(const PortChoiceStore& store) {
  for (const QString& port : store.stationPorts()) {
    FUZZ_CHECK(!port.isEmpty() && port == port.trimmed());
    QString error;
    const auto device = resolvePort(port, store, &error);
    if (!device) {
      FUZZ_CHECK(!error.isEmpty());
      continue;
    }
    FUZZ_CHECK(!device->contains(QChar(0)) && !device->contains(QChar(QChar::ReplacementCharacter)));
    if (port.contains(u'/')) {
      FUZZ_CHECK(*device == port);
    } else {
      const PortChoiceStore::Target target = store.target(u"COM"_s + QString::number(port.mid(3).toInt()));
      FUZZ_CHECK(target.problem.isEmpty() && *device == target.devicePath);
    }
  }
}

// What the file says after a store, read by a reader of its own.
std::unique_ptr<PortChoiceStore> readAgain(const QString& path) {
  QFile file(path);
  FUZZ_CHECK(file.open(QIODevice::ReadOnly));
  return std::make_unique<PortChoiceStore>(fuzz::scratchFile(file.readAll(), ".conf"));
}

void checkUnmoved(const std::map<QString, PortChoiceStore::Target>& before, const PortChoiceStore& after) {
  for (const auto& [name, target] : targets(after)) {
    const PortChoiceStore::Target& was = before.at(name);
    FUZZ_CHECK(target.devicePath == was.devicePath);
    FUZZ_CHECK(target.problem.isEmpty() == was.problem.isEmpty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  new QCoreApplication(*argc, *argv);
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString path = fuzz::scratchFile(bytes, ".conf");
  std::vector<QString> made{path};
  {
    PortChoiceStore store(path);
    checkTargets(path, bytes, store);
    checkStation(store);
    const auto before = targets(store);
    const QStringList stationSlots = store.stationPorts();

    StoreFailure error;
    if (store.saveIndex(4, &error)) {
      auto after = readAgain(path);
      made.push_back(after->location());
      checkUnmoved(before, *after);
      FUZZ_CHECK(after->loadIndex() == 4);
    }
    if (store.saveStation(stationSlots, u"/srv/records/bench.jsonl"_s, &error)) {
      auto after = readAgain(path);
      made.push_back(after->location());
      checkUnmoved(before, *after);
      FUZZ_CHECK(after->stationPorts() == stationSlots);
    }
  }
  for (const QString& file : made) QFile::remove(file);
  return 0;
}
