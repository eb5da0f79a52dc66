#include "doctor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

#include "link/port_choice.h"
#include "link/qt_serial_port.h"
#include "link/usb_adapters.h"

using namespace Qt::StringLiterals;

namespace zelbrix::cli {
namespace {

// ---------------------------------------------------------------- reading the system

QString readText(const QString& path, qint64 limit = 1 << 20) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.read(limit));
}

// The user and group databases of the examined system.
class Accounts {
 public:
  explicit Accounts(const AdapterDiscovery& system) {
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

  QString userName(uid_t uid) const {
    const auto user = users_.find(uid);
    return user != users_.end() ? user->second.first : u"uid %1"_s.arg(uid);
  }
  QString groupName(gid_t gid) const {
    for (const Group& group : groups_)
      if (group.gid == gid) return group.name;
    return u"gid %1"_s.arg(gid);
  }
  // Whether the database puts the user in the group (as its primary group
  // or as a member): what a new login would get.
  bool memberOf(uid_t uid, gid_t gid) const {
    const auto user = users_.find(uid);
    if (user == users_.end()) return false;
    if (user->second.second == gid) return true;
    for (const Group& group : groups_)
      if (group.gid == gid && group.members.contains(user->second.first)) return true;
    return false;
  }

 private:
  struct Group {
    QString name;
    gid_t gid;
    QStringList members;
  };
  std::map<uid_t, std::pair<QString, gid_t>> users_;
  std::vector<Group> groups_;
};

// The names of the running processes, by process id.
std::map<qint64, QString> processes(const AdapterDiscovery& system) {
  std::map<qint64, QString> found;
  const QDir proc(system.hostPath(u"/proc"_s));
  for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool ok = false;
    const qint64 pid = entry.toLongLong(&ok);
    if (ok) found[pid] = readText(proc.filePath(entry + u"/comm"_s), 256).trimmed();
  }
  return found;
}

// The udev rules in force: a file in /etc hides one of the same name in
// /run or /lib, and a file that is empty or a link to /dev/null switches
// the rules of that name off.
std::map<QString, QString> activeUdevRules(const AdapterDiscovery& system) {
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
  return rules;
}

// Rule lines with their continuations joined, comments left out.
QStringList ruleLines(const QString& path) {
  QStringList lines;
  QString pending;
  for (QString line : readText(path).split(u'\n')) {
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

QString hex4(const QString& text) {
  bool ok = false;
  const uint value = text.toUInt(&ok, 16);
  return ok ? u"%1"_s.arg(value, 4, 16, QChar(u'0')) : text.toLower();
}

// The USB ids ("1a86:7523") a rule line matches, in either of the forms
// udev rules name them; an empty product matches every product.
std::optional<std::pair<QString, QString>> ruleUsbId(const QString& line) {
  static const QRegularExpression product(u"PRODUCT\\}==\"([0-9a-fA-F]+)/([0-9a-fA-F]+)/"_s);
  static const QRegularExpression vendorId(u"(?:idVendor\\}|ID_VENDOR_ID\\})==\"([0-9a-fA-F]{1,4})\""_s);
  static const QRegularExpression productId(u"(?:idProduct\\}|ID_MODEL_ID\\})==\"([0-9a-fA-F]{1,4})\""_s);
  if (const auto m = product.match(line); m.hasMatch()) return std::pair(hex4(m.captured(1)), hex4(m.captured(2)));
  const auto v = vendorId.match(line);
  if (!v.hasMatch()) return std::nullopt;
  const auto p = productId.match(line);
  return std::pair(hex4(v.captured(1)), p.hasMatch() ? hex4(p.captured(1)) : QString());
}

bool idMatches(const std::pair<QString, QString>& rule, const QString& usbId) {
  return usbId.startsWith(rule.first + u':') && (rule.second.isEmpty() || usbId.endsWith(u':' + rule.second));
}

// USB serial chips that cheap adapters are built on.
struct Chip {
  const char16_t* usbId;
  const char16_t* name;
};
constexpr Chip kCommonChips[] = {
    {u"0403:6001", u"FTDI FT232R"},         {u"0403:6010", u"FTDI FT2232"},     {u"0403:6011", u"FTDI FT4232"},
    {u"0403:6014", u"FTDI FT232H"},         {u"0403:6015", u"FTDI FT-X"},       {u"10c4:ea60", u"Silicon Labs CP210x"},
    {u"10c4:ea70", u"Silicon Labs CP2105"}, {u"1a86:7523", u"WCH CH340"},       {u"1a86:5523", u"WCH CH341"},
    {u"1a86:55d4", u"WCH CH9102"},          {u"067b:2303", u"Prolific PL2303"}, {u"067b:23a3", u"Prolific PL2303GC"},
};

// ---------------------------------------------------------------- building findings

Finding finding(Verdict verdict, const QString& check, const QString& subject, const QString& message,
                const QString& action = {}) {
  Finding f;
  f.verdict = verdict;
  f.check = check;
  f.subject = subject;
  f.message = message;
  f.action = action;
  return f;
}

QString joinedNames(const QStringList& names) {
  if (names.size() <= 1) return names.join(QString());
  return names.mid(0, names.size() - 1).join(u", "_s) + QCoreApplication::translate("zelbrix-cli", " and ") +
         names.last();
}

struct Port {
  QString subject;
  QString given;
  QString path;              // as the examined system names it
  bool chosenByUser = true;  // false for an adapter found on the bus
};

class Doctor {
 public:
  explicit Doctor(const DoctorSetup& setup)
      : setup_(setup),
        system_(setup.root),
        accounts_(system_),
        adapters_(system_.adapters()),
        processes_(processes(system_)) {}

  std::vector<Finding> run() {
    const std::vector<Port> ports = portsToCheck();
    for (const Port& port : ports) checkPort(port);
    checkModemManager();
    checkBrltty();
    checkAdapters();
    checkSettings(ports);
    return std::move(findings_);
  }

 private:
  void add(Finding f) { findings_.push_back(std::move(f)); }

  const UsbAdapter* adapterAt(const QString& path) const {
    const QString key = system_.deviceKey(path);
    for (const UsbAdapter& adapter : adapters_)
      if (system_.deviceKey(adapter.device) == key) return &adapter;
    return nullptr;
  }

  // The settings' [Ports] entries, a list name's read as the editor reads it
  // (a path it refuses comes with the reason and no path).
  struct PortEntry {
    QString name;
    QString path;
    QString problem;
  };
  std::vector<PortEntry> portEntries() const {
    std::vector<PortEntry> entries;
    if (!setup_.store || !QFileInfo::exists(setup_.store->location())) return entries;
    QSettings settings(setup_.store->location(), QSettings::IniFormat);
    settings.beginGroup(u"Ports"_s);
    for (const QString& key : settings.childKeys()) {
      if (isListName(key)) {
        const PortChoiceStore::Target target = setup_.store->target(key);
        entries.push_back({key, target.devicePath, target.problem});
        continue;
      }
      const QString path = settings.value(key).toStringList().join(u',').trimmed();
      if (!path.isEmpty()) entries.push_back({key, path, {}});
    }
    return entries;
  }

  static bool isListName(const QString& name) { return portListItems().contains(name); }

  std::vector<Port> portsToCheck() const {
    std::vector<Port> ports;
    std::set<QString> seen;
    auto addPort = [&](Port port) {
      if (seen.insert(system_.deviceKey(port.path)).second) ports.push_back(std::move(port));
    };
    if (!setup_.ports.empty()) {
      for (const PortToCheck& p : setup_.ports)
        addPort({p.given == p.path ? p.path : u"%1 (%2)"_s.arg(p.given, p.path), p.given, p.path, true});
      return ports;
    }
    for (const PortEntry& entry : portEntries())
      if (isListName(entry.name) && entry.problem.isEmpty())
        addPort({u"%1 (%2)"_s.arg(entry.name, entry.path), entry.name, entry.path, true});
    for (const UsbAdapter& adapter : adapters_) addPort({adapter.device, adapter.device, adapter.device, false});
    return ports;
  }

  // ---------------------------------------------------------------- a port

  void checkPort(const Port& port) {
    const QString host = system_.hostPath(port.path);
    const QFileInfo info(host);
    if (!info.exists()) {
      QString message = QCoreApplication::translate("zelbrix-cli", "there is no such device");
      if (info.isSymLink())
        message = QCoreApplication::translate("zelbrix-cli", "the link leads to %1, which does not exist")
                      .arg(system_.systemPath(info.symLinkTarget()));
      QString action =
          QCoreApplication::translate("zelbrix-cli", "Plug the adapter in, or point the name at the right device");
      if (port.path.startsWith(u"/dev/serial/by-path/"_s))
        action =
            QCoreApplication::translate("zelbrix-cli", "Plug the adapter into the USB socket this name stands for");
      else if (port.path.startsWith(u"/dev/serial/by-id/"_s))
        action = QCoreApplication::translate("zelbrix-cli", "Plug in the adapter this name stands for");
      action += QCoreApplication::translate("zelbrix-cli", "; `zelbrix-cli ports` lists the adapters there are.");
      Finding f = finding(Verdict::Problem, u"device"_s, port.subject, message, action);
      f.details = portDetails(port);
      add(f);
      return;
    }

    const StableNames names = system_.stableNamesOf(port.path);
    Finding exists =
        finding(Verdict::Ok, u"device"_s, port.subject,
                names.device == port.path
                    ? QCoreApplication::translate("zelbrix-cli", "the device exists")
                    : QCoreApplication::translate("zelbrix-cli", "the device exists: %1").arg(names.device));
    exists.details = portDetails(port);
    exists.details[u"device"_s] = names.device;
    exists.details[u"by_id"_s] = QJsonArray::fromStringList(names.byId);
    exists.details[u"by_path"_s] = QJsonArray::fromStringList(names.byPath);
    const bool stableName = port.path.startsWith(u"/dev/serial/"_s);
    if (port.chosenByUser && !stableName && !(names.byPath.isEmpty() && names.byId.isEmpty())) {
      const QString better = names.byPath.isEmpty() ? names.byId.first() : names.byPath.first();
      exists.verdict = Verdict::Warning;
      exists.message += QCoreApplication::translate(
                            "zelbrix-cli",
                            ", but %1 is a plain device name: it can lead to another adapter when the adapters "
                            "are plugged in another order")
                            .arg(port.path);
      exists.action =
          isListName(port.given)
              ? QCoreApplication::translate("zelbrix-cli", "Use its stable name in the settings file: [Ports] %1=%2")
                    .arg(port.given, better)
              : QCoreApplication::translate("zelbrix-cli", "Use its stable name: %1").arg(better);
    }
    add(exists);

    const bool mayOpen = checkPermission(port, host);
    const bool held = checkLocks(port, names);
    if (mayOpen && !held) checkOpen(port, host);
  }

  QJsonObject portDetails(const Port& port) const { return {{u"port"_s, port.given}, {u"path"_s, port.path}}; }

  bool checkPermission(const Port& port, const QString& host) {
    struct stat st {};
    if (::stat(QFile::encodeName(host).constData(), &st) != 0) {
      add(finding(Verdict::Problem, u"permission"_s, port.subject,
                  QCoreApplication::translate("zelbrix-cli", "its owner and mode cannot be read")));
      return false;
    }
    const Credentials& who = setup_.credentials;
    const QString user = accounts_.userName(who.uid);
    const QString group = accounts_.groupName(st.st_gid);
    const QString mode = u"%1 %2 %3"_s.arg(modeText(st.st_mode), accounts_.userName(st.st_uid), group);
    Finding f = finding(Verdict::Ok, u"permission"_s, port.subject,
                        QCoreApplication::translate("zelbrix-cli", "%1 may open it (%2)").arg(user, mode));
    f.details = portDetails(port);
    f.details[u"user"_s] = user;
    f.details[u"mode"_s] = mode;
    const bool may = mayReadWrite(st.st_mode, st.st_uid, st.st_gid, who);
    if (!may) {
      f.verdict = Verdict::Problem;
      const bool groupMay = (st.st_mode & S_IRGRP) && (st.st_mode & S_IWGRP);
      if (groupMay && accounts_.memberOf(who.uid, st.st_gid)) {
        f.message =
            QCoreApplication::translate(
                "zelbrix-cli", "%1 may not open it yet (%2): %1 is in group %3, but this login started before that")
                .arg(user, mode, group);
        f.action = QCoreApplication::translate("zelbrix-cli",
                                               "Log out and in again (or start a shell in the group with: newgrp %1).")
                       .arg(group);
      } else if (groupMay) {
        f.message = QCoreApplication::translate("zelbrix-cli",
                                                "%1 may not open it (%2): only group %3 may, and %1 is not in it")
                        .arg(user, mode, group);
        f.action = QCoreApplication::translate(
                       "zelbrix-cli", "Add yourself to the group: sudo usermod -aG %1 %2, then log out and in again.")
                       .arg(group, user);
      } else {
        f.message = QCoreApplication::translate("zelbrix-cli", "only its owner may open it (%1)").arg(mode);
        const UsbAdapter* adapter = adapterAt(port.path);
        const QString match = adapter ? u"ATTRS{idVendor}==\"%1\", ATTRS{idProduct}==\"%2\""_s.arg(adapter->vendorId(),
                                                                                                   adapter->productId())
                                      : u"KERNEL==\"%1\""_s.arg(QFileInfo(host).canonicalFilePath().section(u'/', -1));
        f.action = QCoreApplication::translate(
                       "zelbrix-cli",
                       "Give it to group dialout with a udev rule in /etc/udev/rules.d/70-zelbrix-bench.rules, "
                       "plug it in again, and join the group (sudo usermod -aG dialout %1, then log in again):\n")
                       .arg(user) +
                   u"SUBSYSTEM==\"tty\", %1, GROUP=\"dialout\", MODE=\"0660\""_s.arg(match);
      }
    }
    add(f);
    return may;
  }

  // Lock files left by the programs that use them (Qt's serial port,
  // minicom, ...), under every name the device is known by.
  bool checkLocks(const Port& port, const StableNames& names) {
    QStringList portNames{port.path};
    for (const QString& name : QStringList{names.device} + names.byId + names.byPath)
      if (!name.isEmpty() && !portNames.contains(name)) portNames << name;
    std::set<QString> folders;
    bool held = false;
    bool any = false;
    for (const QString& folder : {u"/run/lock"_s, u"/var/lock"_s}) {
      const QString hostFolder = QFileInfo(system_.hostPath(folder)).canonicalFilePath();
      if (hostFolder.isEmpty() || !folders.insert(hostFolder).second) continue;
      for (const QString& name : portNames) {
        const QString lock = hostFolder + u'/' + lockFileName(name);
        if (!QFileInfo::exists(lock)) continue;
        any = true;
        const QString shown = system_.systemPath(lock);
        Finding f = finding(Verdict::Warning, u"lock"_s, port.subject, {});
        f.details = portDetails(port);
        f.details[u"lock_file"_s] = shown;
        QFile file(lock);
        bool ok = false;
        const qint64 pid =
            file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readLine(64)).trimmed().toLongLong(&ok) : 0;
        if (!ok) {
          f.message = QCoreApplication::translate("zelbrix-cli", "the lock file %1 names no process that can be read")
                          .arg(shown);
          f.action = QCoreApplication::translate("zelbrix-cli", "See which program made it: ls -l %1").arg(shown);
        } else if (const auto process = processes_.find(pid); process != processes_.end()) {
          held = true;
          f.verdict = Verdict::Problem;
          f.message = QCoreApplication::translate("zelbrix-cli", "process %1 (%2) holds it: lock file %3")
                          .arg(pid)
                          .arg(process->second.isEmpty() ? QCoreApplication::translate("zelbrix-cli", "name unknown")
                                                         : process->second,
                               shown);
          f.action = QCoreApplication::translate("zelbrix-cli",
                                                 "Close that program, or wait for its run to end, and try again.");
          f.details[u"pid"_s] = pid;
          f.details[u"process"_s] = process->second;
        } else {
          f.message = QCoreApplication::translate("zelbrix-cli",
                                                  "the lock file %1 is left over from process %2, which no longer runs")
                          .arg(shown)
                          .arg(pid);
          f.action = QCoreApplication::translate(
                         "zelbrix-cli", "This program removes it by itself; for other programs remove it: sudo rm %1")
                         .arg(shown);
          f.details[u"pid"_s] = pid;
        }
        add(f);
      }
    }
    if (!any) {
      Finding f = finding(Verdict::Ok, u"lock"_s, port.subject,
                          QCoreApplication::translate("zelbrix-cli", "no other program has locked it"));
      f.details = portDetails(port);
      add(f);
    }
    return held;
  }

  void checkOpen(const Port& port, const QString& host) {
    const QString failure = setup_.tryOpen ? setup_.tryOpen(host) : openAndClose(host);
    Finding f =
        failure.isEmpty()
            ? finding(Verdict::Ok, u"open"_s, port.subject,
                      QCoreApplication::translate("zelbrix-cli",
                                                  "opens at 19200 bit/s 8N1 (opened and closed, nothing sent)"))
            : finding(
                  Verdict::Problem, u"open"_s, port.subject,
                  QCoreApplication::translate("zelbrix-cli", "cannot be opened at 19200 bit/s 8N1: %1").arg(failure));
    f.details = portDetails(port);
    add(f);
  }

  // ---------------------------------------------------------------- services

  void checkModemManager() {
    const bool running = std::any_of(processes_.begin(), processes_.end(),
                                     [](const auto& process) { return process.second == u"ModemManager"_s; });
    if (!running) {
      add(finding(Verdict::Ok, u"modemmanager"_s, u"ModemManager"_s,
                  QCoreApplication::translate("zelbrix-cli", "not running")));
      return;
    }
    // Only rules that name the adapters' ids count: a rule with other
    // conditions may well match something else.
    std::vector<std::pair<QString, QString>> ignored;
    static const QRegularExpression ignore(u"ID_MM_DEVICE_IGNORE\\}\\s*=\\s*\"1\""_s);
    for (const auto& [name, path] : activeUdevRules(system_)) {
      for (const QString& line : ruleLines(path)) {
        if (!line.contains(ignore)) continue;
        if (const auto id = ruleUsbId(line)) ignored.push_back(*id);
      }
    }
    QStringList unguarded;
    for (const UsbAdapter& adapter : adapters_) {
      const bool covered = std::any_of(ignored.begin(), ignored.end(),
                                       [&](const auto& rule) { return idMatches(rule, adapter.usbId()); });
      if (!covered && !unguarded.contains(adapter.usbId())) unguarded << adapter.usbId();
    }
    const QString stop = QCoreApplication::translate(
        "zelbrix-cli", "or, if this machine uses no modem, stop it: sudo systemctl disable --now ModemManager");
    if (adapters_.empty()) {
      add(finding(
          Verdict::Warning, u"modemmanager"_s, u"ModemManager"_s,
          QCoreApplication::translate(
              "zelbrix-cli",
              "running: it may open serial adapters and send them its own probes when they are plugged in"),
          QCoreApplication::translate(
              "zelbrix-cli",
              "Run this check again with the bench's adapters plugged in for the rule that keeps it off them, ") +
              stop + u'.'));
      return;
    }
    if (unguarded.isEmpty()) {
      add(finding(Verdict::Ok, u"modemmanager"_s, u"ModemManager"_s,
                  QCoreApplication::translate("zelbrix-cli",
                                              "running, and told by a udev rule to leave the adapters present alone")));
      return;
    }
    Finding f =
        finding(Verdict::Warning, u"modemmanager"_s, u"ModemManager"_s,
                QCoreApplication::translate(
                    "zelbrix-cli",
                    "running, and nothing tells it to leave adapters with USB id %1 alone: it may open them and "
                    "send them its own probes when they are plugged in")
                    .arg(joinedNames(unguarded)),
                QCoreApplication::translate(
                    "zelbrix-cli",
                    "Put this in /etc/udev/rules.d/99-zelbrix-bench.rules, run sudo udevadm control --reload "
                    "and plug the adapters in again (") +
                    stop + u"):\n"_s + modemManagerRule(unguarded));
    f.details[u"usb_ids"_s] = QJsonArray::fromStringList(unguarded);
    f.details[u"rule"_s] = modemManagerRule(unguarded);
    add(f);
  }

  void checkBrltty() {
    const auto rules = activeUdevRules(system_);
    QStringList ruleFiles;
    std::vector<std::pair<QString, QString>> claimed;
    for (const auto& [name, path] : rules) {
      if (!name.contains(u"brltty"_s)) continue;
      ruleFiles << system_.systemPath(path);
      for (const QString& line : ruleLines(path))
        if (const auto id = ruleUsbId(line)) claimed.push_back(*id);
    }
    bool installed = !ruleFiles.isEmpty();
    for (const QString& program : {u"/usr/bin/brltty"_s, u"/bin/brltty"_s, u"/usr/sbin/brltty"_s, u"/sbin/brltty"_s})
      installed = installed || QFileInfo::exists(system_.hostPath(program));
    if (!installed) {
      add(finding(Verdict::Ok, u"brltty"_s, u"brltty"_s, QCoreApplication::translate("zelbrix-cli", "not installed")));
      return;
    }
    auto isClaimed = [&](const QString& usbId) {
      return std::any_of(claimed.begin(), claimed.end(), [&](const auto& rule) { return idMatches(rule, usbId); });
    };
    QStringList chips;
    for (const Chip& chip : kCommonChips)
      if (isClaimed(QString::fromUtf16(chip.usbId)))
        chips << u"%1 (%2)"_s.arg(QString::fromUtf16(chip.name), QString::fromUtf16(chip.usbId));
    if (chips.isEmpty()) {
      add(finding(Verdict::Ok, u"brltty"_s, u"brltty"_s,
                  ruleFiles.isEmpty()
                      ? QCoreApplication::translate("zelbrix-cli", "installed, but its udev rules are switched off")
                      : QCoreApplication::translate(
                            "zelbrix-cli", "installed; its udev rules claim none of the common USB serial chips")));
      return;
    }
    const QString action = QCoreApplication::translate(
                               "zelbrix-cli",
                               "If no braille display is used here, remove it: sudo apt remove brltty; or switch its "
                               "rules off: sudo ln -s /dev/null /etc/udev/rules.d/%1. Then plug the adapters in again.")
                               .arg(QFileInfo(ruleFiles.first()).fileName());
    // An adapter it has taken has a USB device but no serial port.
    std::set<QString> withPort;
    for (const UsbAdapter& adapter : adapters_) withPort.insert(adapter.usb.sysName);
    bool taken = false;
    for (const UsbDevice& usb : system_.usbDevices()) {
      const QString usbId = usb.vendorId + u':' + usb.productId;
      if (withPort.count(usb.sysName) || !isClaimed(usbId)) continue;
      taken = true;
      Finding f = finding(
          Verdict::Problem, u"brltty"_s, u"brltty"_s,
          QCoreApplication::translate(
              "zelbrix-cli", "the USB device %1 (%2) in socket %3 has no serial port: brltty has most likely taken it")
              .arg(usbId, usb.product.isEmpty() ? QCoreApplication::translate("zelbrix-cli", "no name") : usb.product,
                   usb.sysName),
          action);
      f.details[u"usb_id"_s] = usbId;
      add(f);
    }
    if (taken) return;
    QStringList present;
    for (const UsbAdapter& adapter : adapters_)
      if (isClaimed(adapter.usbId())) present << adapter.kernelName;
    Finding f =
        finding(Verdict::Warning, u"brltty"_s, u"brltty"_s,
                QCoreApplication::translate(
                    "zelbrix-cli",
                    "installed, and its udev rules claim %1 for braille displays: it takes such an adapter "
                    "from its serial driver when it is plugged in")
                        .arg(joinedNames(chips)) +
                    (present.isEmpty()
                         ? QString()
                         : QCoreApplication::translate("zelbrix-cli", " (present: %1)").arg(joinedNames(present))),
                action);
    f.details[u"rule_files"_s] = QJsonArray::fromStringList(ruleFiles);
    add(f);
  }

  // ---------------------------------------------------------------- adapters

  void checkAdapters() {
    if (adapters_.empty()) {
      add(finding(Verdict::Ok, u"adapters"_s, QCoreApplication::translate("zelbrix-cli", "USB serial adapters"),
                  QCoreApplication::translate("zelbrix-cli", "none plugged in")));
      return;
    }
    for (const UsbAdapter& adapter : adapters_) {
      QStringList about{
          u"USB %1 %2"_s.arg(adapter.usbId(), adapter.description()),
          adapter.serialNumber().isEmpty()
              ? QCoreApplication::translate("zelbrix-cli", "no serial number")
              : QCoreApplication::translate("zelbrix-cli", "serial number %1").arg(adapter.serialNumber())};
      for (const QString& name : adapter.byPath) about << name;
      for (const QString& name : adapter.byId) about << name;
      Finding f = finding(Verdict::Ok, u"adapter"_s, adapter.device, about.join(u", "_s));
      if (adapter.byPath.isEmpty()) {
        f.verdict = Verdict::Warning;
        f.message += QCoreApplication::translate("zelbrix-cli", "; it has no /dev/serial/by-path name");
        f.action =
            QCoreApplication::translate("zelbrix-cli", "These names come from udev: check that systemd-udevd runs.");
      }
      f.details = {{u"device"_s, adapter.device},
                   {u"vendor_id"_s, adapter.vendorId()},
                   {u"product_id"_s, adapter.productId()},
                   {u"serial"_s, adapter.serialNumber()},
                   {u"description"_s, adapter.description()},
                   {u"usb_socket"_s, adapter.usb.sysName},
                   {u"by_id"_s, QJsonArray::fromStringList(adapter.byId)},
                   {u"by_path"_s, QJsonArray::fromStringList(adapter.byPath)}};
      add(f);
    }

    // udev builds the by-id name from the USB identity: adapters without a
    // serial number, or with the same one, cannot be told apart by it.
    const QString useByPath = QCoreApplication::translate(
        "zelbrix-cli",
        "Use their /dev/serial/by-path names, which stand for the USB socket (see the ports "
        "file below).");
    // Ports by the identity udev names them from, in the system's order;
    // several ports of one adapter are told apart by their interface.
    std::map<QString, std::pair<std::set<QString>, QStringList>> byIdentity;  // -> (USB sockets, ports)
    std::pair<std::set<QString>, QStringList> withoutSerial;
    for (const UsbAdapter& adapter : adapters_) {
      auto& group = adapter.serialNumber().isEmpty()
                        ? withoutSerial
                        : byIdentity[QStringList{adapter.usbId(), adapter.usb.manufacturer, adapter.usb.product,
                                                 adapter.serialNumber(), adapter.interfaceNumber, adapter.portNumber}
                                         .join(u'\x1f')];
      group.first.insert(adapter.usb.sysName);
      group.second << adapter.kernelName;
    }
    if (withoutSerial.first.size() >= 2) {
      add(finding(
          Verdict::Warning, u"adapters"_s, QCoreApplication::translate("zelbrix-cli", "USB serial adapters"),
          QCoreApplication::translate(
              "zelbrix-cli", "%1 have no serial number, so their /dev/serial/by-id names cannot tell them apart")
              .arg(joinedNames(withoutSerial.second)),
          useByPath));
    }
    for (const auto& [identity, group] : byIdentity) {
      if (group.first.size() < 2) continue;
      add(finding(Verdict::Warning, u"adapters"_s, QCoreApplication::translate("zelbrix-cli", "USB serial adapters"),
                  QCoreApplication::translate(
                      "zelbrix-cli",
                      "%1 have the same serial number and so the same /dev/serial/by-id name, which leads to one of "
                      "them only")
                      .arg(joinedNames(group.second)),
                  useByPath));
    }

    QStringList lines;
    for (const UsbAdapter& adapter : inPlugOrder(adapters_)) {
      const QString name = !adapter.byPath.isEmpty() ? adapter.byPath.first() : adapter.device;
      QString about = adapter.kernelName + u", "_s + adapter.description();
      if (!adapter.serialNumber().isEmpty())
        about += QCoreApplication::translate("zelbrix-cli", ", serial number ") + adapter.serialNumber();
      if (adapter.byPath.isEmpty()) about += QCoreApplication::translate("zelbrix-cli", ", no stable name");
      lines << u"%1  # %2"_s.arg(name, about);
    }
    Finding f = finding(
        Verdict::Ok, u"ports-file"_s, QCoreApplication::translate("zelbrix-cli", "ports file"),
        QCoreApplication::translate(
            "zelbrix-cli", "a ports file for this bench, with by-path names in the order the adapters were plugged in"),
        QCoreApplication::translate(
            "zelbrix-cli",
            "Save these lines as bench.ports and give --ports-from bench.ports: each USB socket then "
            "keeps its place in the list:\n") +
            lines.join(u'\n'));
    f.details[u"lines"_s] = QJsonArray::fromStringList(lines);
    add(f);
  }

  // ---------------------------------------------------------------- settings

  void checkSettings(const std::vector<Port>& checked) {
    if (!setup_.store) return;
    const QString path = setup_.store->location();
    const QFileInfo info(path);
    if (!info.exists()) {
      add(finding(Verdict::Ok, u"settings"_s, path,
                  QCoreApplication::translate("zelbrix-cli", "no settings file yet, so COMn leads to /dev/ttyS(n-1)")));
      return;
    }
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
      add(finding(
          Verdict::Problem, u"settings"_s, path,
          QCoreApplication::translate("zelbrix-cli", "cannot be read: %1")
              .arg(info.isDir() ? QCoreApplication::translate("zelbrix-cli", "it is a folder") : file.errorString()),
          QCoreApplication::translate("zelbrix-cli", "Make it yours and readable: sudo chown $USER %1 && chmod u+rw %1")
              .arg(path)));
      return;
    }
    file.close();
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) {
      add(finding(Verdict::Problem, u"settings"_s, path,
                  QCoreApplication::translate("zelbrix-cli", "cannot be understood: it is not a settings file"),
                  QCoreApplication::translate(
                      "zelbrix-cli", "Move it aside; the editor makes a new one when it stores the port choice.")));
      return;
    }
    const auto entries = portEntries();
    add(finding(Verdict::Ok, u"settings"_s, path,
                entries.empty()
                    ? QCoreApplication::translate("zelbrix-cli",
                                                  "readable; no [Ports] entries, so COMn leads to /dev/ttyS(n-1)")
                    : QCoreApplication::translate("zelbrix-cli", "readable; %1 [Ports] %2")
                          .arg(entries.size())
                          .arg(entries.size() == 1 ? QCoreApplication::translate("zelbrix-cli", "entry")
                                                   : QCoreApplication::translate("zelbrix-cli", "entries"))));
    std::set<QString> checkedDevices;
    for (const Port& port : checked) checkedDevices.insert(system_.deviceKey(port.path));
    for (const auto& [name, target, problem] : entries) {
      const QString subject = u"[Ports] %1=%2"_s.arg(name, target);
      if (!problem.isEmpty()) {
        add(finding(Verdict::Problem, u"settings"_s, u"[Ports] %1"_s.arg(name), problem,
                    QCoreApplication::translate("zelbrix-cli",
                                                "Write the path in double quotes: %1=\"/dev/serial/by-path/...\"")
                        .arg(name)));
        continue;
      }
      if (!isListName(name)) {
        add(finding(Verdict::Warning, u"settings"_s, subject,
                    QCoreApplication::translate("zelbrix-cli",
                                                "%1 is not a port name of the list, so no name leads "
                                                "here")
                        .arg(name),
                    QCoreApplication::translate("zelbrix-cli", "Use COM1 to COM%1.").arg(kPortCount)));
        continue;
      }
      // A port checked above has had its device looked at already.
      if (checkedDevices.count(system_.deviceKey(target))) continue;
      if (QFileInfo::exists(system_.hostPath(target))) {
        add(finding(Verdict::Ok, u"settings"_s, subject,
                    QCoreApplication::translate("zelbrix-cli", "leads to a device that exists")));
      } else {
        add(finding(
            Verdict::Problem, u"settings"_s, subject,
            QCoreApplication::translate("zelbrix-cli", "leads to a device that does not exist"),
            QCoreApplication::translate(
                "zelbrix-cli",
                "Plug the adapter in, or correct the entry; `zelbrix-cli ports` lists the adapters there are.")));
      }
    }
  }

  const DoctorSetup& setup_;
  AdapterDiscovery system_;
  Accounts accounts_;
  std::vector<UsbAdapter> adapters_;
  std::map<qint64, QString> processes_;  // name by process id
  std::vector<Finding> findings_;
};

}  // namespace

QString verdictWord(Verdict verdict) {
  switch (verdict) {
    case Verdict::Ok: return u"ok"_s;
    case Verdict::Warning: return u"warning"_s;
    case Verdict::Problem: return u"problem"_s;
  }
  return {};
}

Credentials Credentials::ofProcess() {
  Credentials who;
  who.uid = ::geteuid();
  who.gid = ::getegid();
  const int count = ::getgroups(0, nullptr);
  if (count > 0) {
    who.groups.resize(std::size_t(count));
    const int got = ::getgroups(count, who.groups.data());
    who.groups.resize(std::size_t(std::max(got, 0)));
  }
  return who;
}

QString openAndClose(const QString& hostPath) {
  QtSerialPort port;
  if (!port.open(hostPath)) return port.failureReason().replace(u"\n"_s, u". "_s);
  port.ClosePort();
  return {};
}

std::vector<Finding> examine(const DoctorSetup& setup) { return Doctor(setup).run(); }

bool anyProblem(const std::vector<Finding>& findings) {
  return std::any_of(findings.begin(), findings.end(), [](const Finding& f) { return f.verdict == Verdict::Problem; });
}

QString findingsText(const std::vector<Finding>& findings) {
  QString text;
  int problems = 0;
  int warnings = 0;
  for (const Finding& f : findings) {
    problems += f.verdict == Verdict::Problem;
    warnings += f.verdict == Verdict::Warning;
    const QStringList action = f.action.split(u'\n');
    text += u"%1 %2: %3"_s.arg(verdictWord(f.verdict).leftJustified(8), f.subject, f.message);
    if (!f.message.endsWith(u'.')) text += u'.';
    if (!f.action.isEmpty()) text += u' ' + action.first();
    text += u'\n';
    for (qsizetype i = 1; i < action.size(); ++i) text += u"           "_s + action[i] + u'\n';
  }
  // Whole phrases, one for one and one for more, so that a translation can say them its own way.
  auto count = [](int n, const char* one, const char* more) {
    return QCoreApplication::translate("zelbrix-cli", n == 1 ? one : more).arg(n);
  };
  text += u"\n%1, %2.\n"_s.arg(
      count(problems, QT_TRANSLATE_NOOP("zelbrix-cli", "%1 problem"), QT_TRANSLATE_NOOP("zelbrix-cli", "%1 problems")),
      count(warnings, QT_TRANSLATE_NOOP("zelbrix-cli", "%1 warning"), QT_TRANSLATE_NOOP("zelbrix-cli", "%1 warnings")));
  return text;
}

QJsonObject findingJson(const Finding& finding) {
  QJsonObject object = finding.details;
  object[u"status"_s] = verdictWord(finding.verdict);
  object[u"check"_s] = finding.check;
  object[u"subject"_s] = finding.subject;
  object[u"message"_s] = finding.message;
  object[u"action"_s] = finding.action;
  return object;
}

QString findingsJsonLines(const std::vector<Finding>& findings) {
  QString text;
  for (const Finding& f : findings)
    text += QString::fromUtf8(QJsonDocument(findingJson(f)).toJson(QJsonDocument::Compact)) + u'\n';
  return text;
}

bool mayReadWrite(mode_t mode, uid_t owner, gid_t group, const Credentials& who) {
  if (who.uid == 0) return true;
  // The kernel looks at one class only: owner, else group, else others.
  if (who.uid == owner) return (mode & S_IRUSR) && (mode & S_IWUSR);
  const bool inGroup = who.gid == group || std::find(who.groups.begin(), who.groups.end(), group) != who.groups.end();
  if (inGroup) return (mode & S_IRGRP) && (mode & S_IWGRP);
  return (mode & S_IROTH) && (mode & S_IWOTH);
}

QString modeText(mode_t mode) {
  QString text = S_ISCHR(mode) ? u"c"_s : S_ISDIR(mode) ? u"d"_s : S_ISLNK(mode) ? u"l"_s : u"-"_s;
  const mode_t bits[] = {S_IRUSR, S_IWUSR, S_IXUSR, S_IRGRP, S_IWGRP, S_IXGRP, S_IROTH, S_IWOTH, S_IXOTH};
  const char16_t letters[] = u"rwxrwxrwx";
  for (int i = 0; i < 9; ++i) text += (mode & bits[i]) ? QChar(letters[i]) : u'-';
  return text;
}

QString lockFileName(const QString& portPath) {
  QString name = portPath;
  if (name.startsWith(u"/dev/"_s)) name = name.mid(5);
  return u"LCK.."_s + name.replace(u'/', u'_');
}

QString modemManagerRule(const QStringList& usbIds) {
  QStringList lines;
  for (const QString& id : usbIds)
    lines << u"ATTRS{idVendor}==\"%1\", ATTRS{idProduct}==\"%2\", ENV{ID_MM_DEVICE_IGNORE}=\"1\""_s.arg(
        id.section(u':', 0, 0), id.section(u':', 1, 1));
  return lines.join(u'\n');
}

}  // namespace zelbrix::cli
