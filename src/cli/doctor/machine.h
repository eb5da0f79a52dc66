// The examined machine as the doctor's checks see it, read once through its
// root folder before any check runs: the USB serial adapters and their
// /dev/serial names, the ports to check and what lies behind each, users
// and groups, processes, lock files, udev rules and the settings file. The
// checks judge what is here (asking it, besides, whether a path exists or
// leads to the same device as another); only the trial open touches a
// device.
#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

#include <sys/stat.h>

#include "cli/doctor.h"
#include "cli/doctor/udev_rules.h"
#include "link/port_choice.h"
#include "link/port_lock.h"
#include "link/usb_adapters.h"

namespace zelbrix::cli::doctor {

// The user and group databases of the examined system (/etc/passwd,
// /etc/group).
class Accounts {
 public:
  explicit Accounts(const AdapterDiscovery& system);

  QString userName(uid_t uid) const;
  QString groupName(gid_t gid) const;
  // Whether the database puts the user in the group (as its primary group
  // or as a member): what a new login would get.
  bool memberOf(uid_t uid, gid_t gid) const;

 private:
  struct Group {
    QString name;
    gid_t gid;
    QStringList members;
  };
  std::map<uid_t, std::pair<QString, gid_t>> users_;  // name, primary group
  std::vector<Group> groups_;
};

// A lock file under one of the names of a port.
struct LockFile {
  QString path;               // as the examined system names it
  std::optional<qint64> pid;  // the process it names, when that can be read
};

// A port to check and what the system says of the device its name leads to.
struct CheckedPort {
  QString subject;
  QString given;
  QString path;              // as the examined system names it
  bool chosenByUser = true;  // false for an adapter found on the bus
  QString host;              // path on this machine

  bool present = false;
  // For a name that leads nowhere: whether it is a link, and where to.
  bool link = false;
  QString linkTarget;
  // The rest is read only for a device that is present.
  StableNames names;
  std::optional<struct stat> status;  // owner, group and mode, when readable
  QString nodeName;                   // the device node's own file name
  std::optional<UsbAdapter> adapter;  // the adapter it belongs to
  std::vector<LockFile> locks;        // in /run/lock and /var/lock
};

// A [Ports] entry of the settings file, a list name's read as the editor
// reads it (a path it refuses comes with the reason and no path).
struct PortEntry {
  QString name;
  QString path;
  QString problem;
};

// The settings file whose [Ports] section leads the port names.
struct SettingsFile {
  QString path;
  bool exists = false;
  bool folder = false;
  bool opened = false;
  QString openError;        // why it could not be opened
  bool understood = false;  // a settings file that Qt could read
  std::vector<PortEntry> entries;  // of a file understood
  // Entries that look like a port's but are not read, and where each leads instead.
  struct Misplaced {
    PortChoiceStore::MisplacedEntry entry;
    QString leadsTo;
  };
  std::vector<Misplaced> misplaced;
};

struct Machine {
  explicit Machine(const DoctorSetup& setup);

  // Whether a path of the examined system exists (links followed).
  bool exists(const QString& systemPath) const;

  const DoctorSetup& setup;
  AdapterDiscovery system;
  Accounts accounts;
  std::vector<UsbAdapter> adapters;
  std::vector<UsbDevice> usbDevices;
  std::map<qint64, QString> processes;   // name by process id
  std::vector<UdevRuleFile> udevRules;   // those in force
  std::optional<SettingsFile> settings;  // none without a store
  // The ports given, or every [Ports] entry and every adapter present; one
  // name for each device.
  std::vector<CheckedPort> ports;
};

// Whether a name is one of the port list's ("COM1").
bool isListName(const QString& name);


}  // namespace zelbrix::cli::doctor
