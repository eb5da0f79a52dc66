// Devices and access: is the device there, may this user open it, does it
// open.
#include <QJsonArray>

#include <algorithm>

#include "checks.h"

using namespace Qt::StringLiterals;

namespace zelbrix::cli::doctor {

Findings deviceFindings(const Machine& /*machine*/, const CheckedPort& port) {
  if (!port.present) {
    QString message = QCoreApplication::translate("zelbrix-cli", "there is no such device");
    if (port.link)
      message =
          QCoreApplication::translate("zelbrix-cli", "the link leads to %1, which does not exist").arg(port.linkTarget);
    QString action =
        QCoreApplication::translate("zelbrix-cli", "Plug the adapter in, or point the name at the right device");
    if (port.path.startsWith(u"/dev/serial/by-path/"_s))
      action = QCoreApplication::translate("zelbrix-cli", "Plug the adapter into the USB socket this name stands for");
    else if (port.path.startsWith(u"/dev/serial/by-id/"_s))
      action = QCoreApplication::translate("zelbrix-cli", "Plug in the adapter this name stands for");
    action += QCoreApplication::translate("zelbrix-cli", "; `zelbrix-cli ports` lists the adapters there are.");
    Finding f = finding(Verdict::Problem, u"device"_s, port.subject, message, action);
    f.details = portDetails(port);
    return {f};
  }

  const StableNames& names = port.names;
  Finding exists = finding(Verdict::Ok, u"device"_s, port.subject,
                           names.device == port.path
                               ? QCoreApplication::translate("zelbrix-cli", "the device exists")
                               : QCoreApplication::translate("zelbrix-cli", "the device exists: %1").arg(names.device));
  exists.details = portDetails(port);
  exists.details[u"device"_s] = names.device;
  exists.details[u"by_id"_s] = QJsonArray::fromStringList(names.byId);
  exists.details[u"by_path"_s] = QJsonArray::fromStringList(names.byPath);
  // A plain /dev/ttyUSBn follows the order the adapters were plugged in.
  const bool stableName = port.path.startsWith(u"/dev/serial/"_s);
  if (port.chosenByUser && !stableName && !(names.byPath.isEmpty() && names.byId.isEmpty())) {
    const QString better = names.byPath.isEmpty() ? names.byId.first() : names.byPath.first();
    exists.verdict = Verdict::Warning;
    exists.message +=
        QCoreApplication::translate("zelbrix-cli",
                                    ", but %1 is a plain device name: it can lead to another adapter when the adapters "
                                    "are plugged in another order")
            .arg(port.path);
    exists.action =
        isListName(port.given)
            ? QCoreApplication::translate("zelbrix-cli", "Use its stable name in the settings file: [Ports] %1=%2")
                  .arg(port.given, better)
            : QCoreApplication::translate("zelbrix-cli", "Use its stable name: %1").arg(better);
  }
  return {exists};
}

Findings permissionFindings(const Machine& machine, const CheckedPort& port) {
  if (!port.status) {
    return {finding(Verdict::Problem, u"permission"_s, port.subject,
                    QCoreApplication::translate("zelbrix-cli", "its owner and mode cannot be read"))};
  }
  const struct stat& st = *port.status;
  const Credentials& who = machine.setup.credentials;
  const Accounts& accounts = machine.accounts;
  const QString user = accounts.userName(who.uid);
  const QString group = accounts.groupName(st.st_gid);
  const QString mode = u"%1 %2 %3"_s.arg(modeText(st.st_mode), accounts.userName(st.st_uid), group);
  Finding f = finding(Verdict::Ok, u"permission"_s, port.subject,
                      QCoreApplication::translate("zelbrix-cli", "%1 may open it (%2)").arg(user, mode));
  f.details = portDetails(port);
  f.details[u"user"_s] = user;
  f.details[u"mode"_s] = mode;
  if (mayReadWrite(st.st_mode, st.st_uid, st.st_gid, who)) return {f};

  f.verdict = Verdict::Problem;
  const bool groupMay = (st.st_mode & S_IRGRP) && (st.st_mode & S_IWGRP);
  if (groupMay && accounts.memberOf(who.uid, st.st_gid)) {
    f.message = QCoreApplication::translate(
                    "zelbrix-cli", "%1 may not open it yet (%2): %1 is in group %3, but this login started before that")
                    .arg(user, mode, group);
    f.action = QCoreApplication::translate("zelbrix-cli",
                                           "Log out and in again (or start a shell in the group with: newgrp %1).")
                   .arg(group);
  } else if (groupMay) {
    f.message =
        QCoreApplication::translate("zelbrix-cli", "%1 may not open it (%2): only group %3 may, and %1 is not in it")
            .arg(user, mode, group);
    f.action = QCoreApplication::translate(
                   "zelbrix-cli", "Add yourself to the group: sudo usermod -aG %1 %2, then log out and in again.")
                   .arg(group, user);
  } else {
    f.message = QCoreApplication::translate("zelbrix-cli", "only its owner may open it (%1)").arg(mode);
    const QString match = port.adapter ? u"ATTRS{idVendor}==\"%1\", ATTRS{idProduct}==\"%2\""_s.arg(
                                             port.adapter->vendorId(), port.adapter->productId())
                                       : u"KERNEL==\"%1\""_s.arg(port.nodeName);
    f.action = QCoreApplication::translate(
                   "zelbrix-cli",
                   "Give it to group dialout with a udev rule in /etc/udev/rules.d/70-zelbrix-bench.rules, "
                   "plug it in again, and join the group (sudo usermod -aG dialout %1, then log in again):\n")
                   .arg(user) +
               u"SUBSYSTEM==\"tty\", %1, GROUP=\"dialout\", MODE=\"0660\""_s.arg(match);
  }
  return {f};
}

Findings openFindings(const Machine& machine, const CheckedPort& port) {
  const QString failure = machine.setup.tryOpen ? machine.setup.tryOpen(port.host) : openAndClose(port.host);
  Finding f =
      failure.isEmpty()
          ? finding(Verdict::Ok, u"open"_s, port.subject,
                    QCoreApplication::translate("zelbrix-cli",
                                                "opens at 19200 bit/s 8N1 (opened and closed, nothing sent)"))
          : finding(Verdict::Problem, u"open"_s, port.subject,
                    QCoreApplication::translate("zelbrix-cli", "cannot be opened at 19200 bit/s 8N1: %1").arg(failure));
  f.details = portDetails(port);
  return {f};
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

}  // namespace zelbrix::cli::doctor
