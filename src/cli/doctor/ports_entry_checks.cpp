// [Ports] entries: the settings file the port names are read from, and
// where each entry leads.
#include <set>

#include "checks.h"
#include "link/port_choice.h"

using namespace Qt::StringLiterals;

namespace zelbrix::cli::doctor {
namespace {

Finding settingsFinding(Verdict verdict, const QString& subject, const QString& message, const QString& action = {}) {
  return finding(verdict, u"settings"_s, subject, message, action);
}

// Entries meant for [Ports] that are not read: their names lead elsewhere.
Findings misplacedFindings(const SettingsFile& file) {
  Findings found;
  for (const auto& [entry, leadsTo] : file.misplaced) {
    const QString written = u"%1=%2"_s.arg(entry.key, entry.value);
    const QString subject = entry.section.isEmpty() ? written : u"[%1] %2"_s.arg(entry.section, written);
    const QString where =
        entry.section.isEmpty()
            ? QCoreApplication::translate("zelbrix-cli", "stands outside [Ports]")
        : entry.section == u"Ports"_s
            ? QCoreApplication::translate("zelbrix-cli", "is written %1, not %2").arg(entry.key, entry.portName)
            : QCoreApplication::translate("zelbrix-cli", "stands under [%1], not [Ports]").arg(entry.section);
    Finding f = settingsFinding(
        Verdict::Problem, subject,
        QCoreApplication::translate("zelbrix-cli", "%1, so it is not read: %2 leads to %3")
            .arg(where, entry.portName,
                 leadsTo.isEmpty() ? QCoreApplication::translate("zelbrix-cli", "no device") : leadsTo),
        QCoreApplication::translate("zelbrix-cli",
                                    "Put it under [Ports], written so (section and port names are case-sensitive):")
            + u"\n[Ports]\n%1=%2"_s.arg(entry.portName, entry.value));
    f.details[u"section"_s] = entry.section;
    f.details[u"key"_s] = entry.key;
    f.details[u"port"_s] = entry.portName;
    found.push_back(f);
  }
  return found;
}

}  // namespace

Findings portsEntryFindings(const Machine& machine) {
  if (!machine.settings) return {};
  const SettingsFile& file = *machine.settings;
  if (!file.exists) {
    return {settingsFinding(
        Verdict::Ok, file.path,
        QCoreApplication::translate("zelbrix-cli", "no settings file yet, so COMn leads to /dev/ttyS(n-1)"))};
  }
  if (file.folder || !file.opened) {
    return {settingsFinding(
        Verdict::Problem, file.path,
        QCoreApplication::translate("zelbrix-cli", "cannot be read: %1")
            .arg(file.folder ? QCoreApplication::translate("zelbrix-cli", "it is a folder") : file.openError),
        QCoreApplication::translate("zelbrix-cli", "Make it yours and readable: sudo chown $USER %1 && chmod u+rw %1")
            .arg(file.path))};
  }
  if (!file.understood) {
    return {settingsFinding(
        Verdict::Problem, file.path,
        QCoreApplication::translate("zelbrix-cli", "cannot be understood: it is not a settings file"),
        QCoreApplication::translate("zelbrix-cli",
                                    "Move it aside; the editor makes a new one when it stores the port choice."))};
  }
  const std::vector<PortEntry>& entries = file.entries;
  Findings found = misplacedFindings(file);
  found.insert(found.begin(), settingsFinding(
      Verdict::Ok, file.path,
      entries.empty()
          ? QCoreApplication::translate("zelbrix-cli", "readable; no [Ports] entries, so COMn leads to /dev/ttyS(n-1)")
          : QCoreApplication::translate("zelbrix-cli", "readable; %1 [Ports] %2")
                .arg(entries.size())
                .arg(entries.size() == 1 ? QCoreApplication::translate("zelbrix-cli", "entry")
                                         : QCoreApplication::translate("zelbrix-cli", "entries"))));
  std::set<QString> checkedDevices;
  for (const CheckedPort& port : machine.ports) checkedDevices.insert(machine.system.deviceKey(port.path));
  for (const auto& [name, target, problem] : entries) {
    const QString subject = u"[Ports] %1=%2"_s.arg(name, target);
    if (!problem.isEmpty()) {
      found.push_back(settingsFinding(
          Verdict::Problem, u"[Ports] %1"_s.arg(name), problem,
          QCoreApplication::translate("zelbrix-cli", "Write the path in double quotes: %1=\"/dev/serial/by-path/...\"")
              .arg(name)));
      continue;
    }
    if (!isListName(name)) {
      found.push_back(settingsFinding(
          Verdict::Warning, subject,
          QCoreApplication::translate("zelbrix-cli", "%1 is not a port name of the list, so no name leads here")
              .arg(name),
          QCoreApplication::translate("zelbrix-cli", "Use COM1 to COM%1.").arg(kPortCount)));
      continue;
    }
    // A port checked above has had its device looked at already.
    if (checkedDevices.count(machine.system.deviceKey(target))) continue;
    if (machine.exists(target)) {
      found.push_back(settingsFinding(Verdict::Ok, subject,
                                      QCoreApplication::translate("zelbrix-cli", "leads to a device that exists")));
    } else {
      found.push_back(settingsFinding(
          Verdict::Problem, subject,
          QCoreApplication::translate("zelbrix-cli", "leads to a device that does not exist"),
          QCoreApplication::translate(
              "zelbrix-cli",
              "Plug the adapter in, or correct the entry; `zelbrix-cli ports` lists the adapters there are.")));
    }
  }
  return found;
}

}  // namespace zelbrix::cli::doctor
