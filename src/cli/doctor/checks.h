// The doctor's checks, one group to a file. Each judges what the machine
// reading found (machine.h) and says what it finds; the doctor runs them
// from its tables in the order they are reported.
#pragma once

#include <QCoreApplication>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <vector>

#include <sys/types.h>

#include "cli/doctor.h"
#include "cli/doctor/machine.h"

namespace zelbrix::cli::doctor {

using Findings = std::vector<Finding>;

// ---------------------------------------------------------------- each port

// Devices and access (device_checks.cpp): whether the device is there, under
// a name that stays with it; whether this user may open it; whether it opens
// at the line settings (the one check that touches the device).
Findings deviceFindings(const Machine& machine, const CheckedPort& port);
Findings permissionFindings(const Machine& machine, const CheckedPort& port);
Findings openFindings(const Machine& machine, const CheckedPort& port);

// Locks (lock_checks.cpp): whether another program holds the port.
Findings lockFindings(const Machine& machine, const CheckedPort& port);

// ---------------------------------------------------------------- the machine

// ModemManager and udev (modem_manager_checks.cpp): whether a rule keeps it
// off the adapters.
Findings modemManagerFindings(const Machine& machine);

// brltty (brltty_checks.cpp): whether its rules claim the adapters' chips,
// or it has taken one already.
Findings brlttyFindings(const Machine& machine);

// Adapter names (adapter_checks.cpp): each adapter and its stable names,
// adapters that one by-id name cannot tell apart, and a ports file.
Findings adapterFindings(const Machine& machine);

// [Ports] entries (ports_entry_checks.cpp): the settings file and where its
// entries lead.
Findings portsEntryFindings(const Machine& machine);

// ---------------------------------------------------------------- pure rules

// Whether the identity may open a device for reading and writing, judged
// from its mode, owner and group alone (root may always).
bool mayReadWrite(mode_t mode, uid_t owner, gid_t group, const Credentials& who);
// "crw-rw----"
QString modeText(mode_t mode);
// The udev rule that keeps ModemManager off adapters with these USB ids
// ("0403:6001").
QString modemManagerRule(const QStringList& usbIds);

// ---------------------------------------------------------------- shared words

inline Finding finding(Verdict verdict, const QString& check, const QString& subject, const QString& message,
                       const QString& action = {}) {
  Finding f;
  f.verdict = verdict;
  f.check = check;
  f.subject = subject;
  f.message = message;
  f.action = action;
  return f;
}

// The fields every finding about a port carries in --json.
inline QJsonObject portDetails(const CheckedPort& port) {
  return {{QStringLiteral("port"), port.given}, {QStringLiteral("path"), port.path}};
}

// "a, b and c"
inline QString joinedNames(const QStringList& names) {
  if (names.size() <= 1) return names.join(QString());
  return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) +
         QCoreApplication::translate("zelbrix-cli", " and ") + names.last();
}

}  // namespace zelbrix::cli::doctor
