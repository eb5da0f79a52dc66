#include "machine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <set>

#include "link/port_choice.h"

using namespace Qt::StringLiterals;

namespace zelbrix::cli::doctor {
namespace {

QString readText(const QString& path, qint64 limit = 1 << 20) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.read(limit));
}

// The names of the running processes, by process id.
std::map<qint64, QString> runningProcesses(const AdapterDiscovery& system) {
  std::map<qint64, QString> found;
  const QDir proc(system.hostPath(u"/proc"_s));
  for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool ok = false;
    const qint64 pid = entry.toLongLong(&ok);
    if (ok) found[pid] = readText(proc.filePath(entry + u"/comm"_s), 256).trimmed();
  }
  return found;
}

// Rule lines with their continuations joined, comments left out.
QStringList ruleLines(const QString& hostPath) {
  QStringList lines;
  QString pending;
  for (QString line : readText(hostPath).split(u'\n')) {
    line = line.trimmed();
    if (line.endsWith(u'\\')) {
      pending += line.chopped(1) + u' ';
      continue;
    }
    line = pending + line;
    pending.clear();
    if (!line.isEmpty() && !line.startsWith(u'#')) lines << line;
  }
  return lines;
}

// In file name order.
std::vector<UdevRuleFile> udevRulesInForce(const AdapterDiscovery& system) {
  std::map<QString, QString> rules;  // file name -> host path
  std::set<QString> seen;
  for (const QString& folder : {u"/etc/udev/rules.d"_s, u"/run/udev/rules.d"_s, u"/usr/local/lib/udev/rules.d"_s,
                                u"/usr/lib/udev/rules.d"_s, u"/lib/udev/rules.d"_s}) {
    const QDir dir(system.hostPath(folder));
    for (const QFileInfo& file : dir.entryInfoList({u"*.rules"_s}, QDir::Files | QDir::System)) {
      if (!seen.insert(file.fileName()).second) continue;
      const bool off = (file.isSymLink() && file.symLinkTarget() == u"/dev/null"_s) || file.size() == 0;
      if (!off) rules[file.fileName()] = file.absoluteFilePath();
    }
  }
  std::vector<UdevRuleFile> files;
  for (const auto& [name, host] : rules) files.push_back({name, system.systemPath(host), ruleLines(host)});
  return files;
}

std::vector<PortEntry> portEntries(const PortChoiceStore& store) {
  std::vector<PortEntry> entries;
  QSettings settings(store.location(), QSettings::IniFormat);
  settings.beginGroup(u"Ports"_s);
  for (const QString& key : settings.childKeys()) {
    // A list name in another case is said as an entry that is not read.
    if (!isListName(key) && isListName(key.toUpper())) continue;
    if (isListName(key)) {
      const PortChoiceStore::Target target = store.target(key);
      entries.push_back({key, target.devicePath, target.problem});
      continue;
    }
    const QString path = settings.value(key).toStringList().join(u',').trimmed();
    if (!path.isEmpty()) entries.push_back({key, path, {}});
  }
  return entries;
}

SettingsFile readSettings(const PortChoiceStore& store) {
  SettingsFile file;
  file.path = store.location();
  const QFileInfo info(file.path);
  file.exists = info.exists();
  if (!file.exists) return file;
  file.folder = info.isDir();
  if (!file.folder) {
    QFile content(file.path);
    file.opened = content.open(QIODevice::ReadOnly);
    if (!file.opened) file.openError = content.errorString();
  }
  if (!file.opened) return file;
  file.understood = QSettings(file.path, QSettings::IniFormat).status() == QSettings::NoError;
  if (!file.understood) return file;
  file.entries = portEntries(store);
  for (const PortChoiceStore::MisplacedEntry& entry : store.misplacedPortEntries())
    file.misplaced.push_back({entry, store.devicePath(entry.portName)});
  return file;
}

// Lock files left by the programs that use them (Qt's serial port,
// minicom, ...), under every name the device is known by.
std::vector<LockFile> lockFiles(const AdapterDiscovery& system, const CheckedPort& port) {
  QStringList portNames{port.path};
  for (const QString& name : QStringList{port.names.device} + port.names.byId + port.names.byPath)
    if (!name.isEmpty() && !portNames.contains(name)) portNames << name;
  std::vector<LockFile> found;
  std::set<QString> folders;
  for (const QString& folder : {u"/run/lock"_s, u"/var/lock"_s}) {
    const QString hostFolder = QFileInfo(system.hostPath(folder)).canonicalFilePath();
    if (hostFolder.isEmpty() || !folders.insert(hostFolder).second) continue;
    for (const QString& name : portNames) {
      const QString lock = hostFolder + u'/' + lockFileName(name);
      if (!QFileInfo::exists(lock)) continue;
      found.push_back({system.systemPath(lock), lockFilePid(lock)});
    }
  }
  return found;
}

void readPort(const Machine& machine, CheckedPort& port) {
  const AdapterDiscovery& system = machine.system;
  port.host = system.hostPath(port.path);
  const QFileInfo info(port.host);
  port.present = info.exists();
  if (!port.present) {
    port.link = info.isSymLink();
    if (port.link) port.linkTarget = system.systemPath(info.symLinkTarget());
    return;
  }
  port.names = system.stableNamesOf(port.path);
  struct stat st {};
  if (::stat(QFile::encodeName(port.host).constData(), &st) == 0) port.status = st;
  port.nodeName = info.canonicalFilePath().section(u'/', -1);
  const QString key = system.deviceKey(port.path);
  for (const UsbAdapter& adapter : machine.adapters)
    if (system.deviceKey(adapter.device) == key) {
      port.adapter = adapter;
      break;
    }
  port.locks = lockFiles(system, port);
}

std::vector<CheckedPort> portsToCheck(const Machine& machine) {
  std::vector<CheckedPort> ports;
  std::set<QString> seen;
  auto addPort = [&](const QString& subject, const QString& given, const QString& path, bool chosenByUser) {
    if (!seen.insert(machine.system.deviceKey(path)).second) return;
    CheckedPort port;
    port.subject = subject;
    port.given = given;
    port.path = path;
    port.chosenByUser = chosenByUser;
    ports.push_back(port);
  };
  const DoctorSetup& setup = machine.setup;
  if (!setup.ports.empty()) {
    for (const PortToCheck& p : setup.ports)
      addPort(p.given == p.path ? p.path : u"%1 (%2)"_s.arg(p.given, p.path), p.given, p.path, true);
  } else {
    const PortChoiceStore* store = setup.store;
    if (store && QFileInfo::exists(store->location()))
      for (const PortEntry& entry : portEntries(*store))
        if (isListName(entry.name) && entry.problem.isEmpty())
          addPort(u"%1 (%2)"_s.arg(entry.name, entry.path), entry.name, entry.path, true);
    for (const UsbAdapter& adapter : machine.adapters) addPort(adapter.device, adapter.device, adapter.device, false);
  }
  for (CheckedPort& port : ports) readPort(machine, port);
  return ports;
}

}  // namespace

Accounts::Accounts(const AdapterDiscovery& system) {
  for (const QString& line : readText(system.hostPath(u"/etc/passwd"_s)).split(u'\n')) {
    const QStringList f = line.split(u':');
    if (f.size() < 4) continue;
    bool ok = false;
    const uint uid = f[2].toUInt(&ok);
    if (ok) users_.emplace(uid_t(uid), std::pair(f[0], gid_t(f[3].toUInt())));
  }
  for (const QString& line : readText(system.hostPath(u"/etc/group"_s)).split(u'\n')) {
    const QStringList f = line.split(u':');
    if (f.size() < 4) continue;
    bool ok = false;
    const uint gid = f[2].toUInt(&ok);
    if (ok) groups_.push_back({f[0], gid_t(gid), f[3].trimmed().split(u',', Qt::SkipEmptyParts)});
  }
}

QString Accounts::userName(uid_t uid) const {
  const auto user = users_.find(uid);
  return user != users_.end() ? user->second.first : u"uid %1"_s.arg(uid);
}

QString Accounts::groupName(gid_t gid) const {
  for (const Group& group : groups_)
    if (group.gid == gid) return group.name;
  return u"gid %1"_s.arg(gid);
}

bool Accounts::memberOf(uid_t uid, gid_t gid) const {
  const auto user = users_.find(uid);
  if (user == users_.end()) return false;
  if (user->second.second == gid) return true;
  for (const Group& group : groups_)
    if (group.gid == gid && group.members.contains(user->second.first)) return true;
  return false;
}

Machine::Machine(const DoctorSetup& setup)
    : setup(setup),
      system(setup.root),
      accounts(system),
      adapters(system.adapters()),
      usbDevices(system.usbDevices()),
      processes(runningProcesses(system)),
      udevRules(udevRulesInForce(system)) {
  // The ports first, then the settings file: Qt parses a settings file once
  // for all that read it, and only the first reader hears that it made no
  // sense of it.
  ports = portsToCheck(*this);
  if (setup.store) settings = readSettings(*setup.store);
}

bool Machine::exists(const QString& systemPath) const { return QFileInfo::exists(system.hostPath(systemPath)); }

bool isListName(const QString& name) { return portListItems().contains(name); }


}  // namespace zelbrix::cli::doctor
