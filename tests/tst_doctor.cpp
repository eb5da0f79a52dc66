// zelbrix-cli doctor on machines of the tests' own (adapters, permissions,
// lock files, services, settings) and on this one.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTest>

#include <sys/stat.h>

#include "cli/doctor.h"
#include "cli/ports_listing.h"
#include "fake_system.h"
#include "link/port_choice.h"
#include "link/usb_adapters.h"
#include "test_support.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;
using cli::Finding;
using cli::Verdict;
using test::FakeAdapter;
using test::FakeSystem;

Q_DECLARE_METATYPE(zelbrix::cli::Verdict)

namespace {

struct Doctor {
  FakeSystem system;
  QTemporaryDir settingsDir;
  PortChoiceStore store{settingsDir.filePath(u"Lumiset.conf"_s)};
  cli::DoctorSetup setup;
  QStringList opened;  // what the check tried to open

  Doctor() {
    setup.root = system.root();
    setup.store = &store;
    setup.credentials = {};  // root: may open anything
    setup.tryOpen = [this](const QString& hostPath) {
      opened << hostPath;
      return cli::openAndClose(hostPath);
    };
  }
  void givePort(const QString& path) { setup.ports.push_back({path, path}); }
  void setEntry(const QString& name, const QString& path) {
    QSettings(store.location(), QSettings::IniFormat).setValue(u"Ports/"_s + name, path);
  }
  std::vector<Finding> run() { return cli::examine(setup); }
};

std::vector<Finding> findingsOf(const std::vector<Finding>& all, const QString& check, const QString& subject = {}) {
  std::vector<Finding> found;
  for (const Finding& f : all)
    if (f.check == check && f.subject.contains(subject)) found.push_back(f);
  return found;
}

// The one finding of a check about a subject.
Finding theFinding(const std::vector<Finding>& all, const QString& check, const QString& subject = {}) {
  const auto found = findingsOf(all, check, subject);
  if (found.size() != 1) {
    qWarning("%s", qPrintable(cli::findingsText(all)));
    qFatal("expected one %s finding about '%s', found %d", qPrintable(check), qPrintable(subject), int(found.size()));
  }
  return found.front();
}

QString said(const Finding& f) { return f.message + u' ' + f.action; }

struct CliRun {
  int exitCode = -1;
  QString out;
  QString err;
};

CliRun runCli(const QStringList& arguments, const QString& sysroot, const QString& configHome) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(u"XDG_CONFIG_HOME"_s, configHome);
  if (sysroot.isEmpty())
    env.remove(u"ZELBRIX_SYSROOT"_s);
  else
    env.insert(u"ZELBRIX_SYSROOT"_s, sysroot);
  process.setProcessEnvironment(env);
  process.start(QStringLiteral(ZELBRIX_CLI_PATH), arguments);
  CliRun run;
  if (!process.waitForFinished(30000)) return run;
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

}  // namespace

class DoctorTest : public QObject {
  Q_OBJECT
 private slots:
  void adaptersSharingAByIdName_data();
  void adaptersSharingAByIdName();
  void missingDevices_data();
  void missingDevices();
  void permission_data();
  void permission();
  void lockFiles_data();
  void lockFiles();
  void openAtLineSettings_data();
  void openAtLineSettings();
  void services_data();
  void services();
  void settingsEntries();
  void entriesThatAreNotRead_data();
  void entriesThatAreNotRead();
  void refusedEntryLeadsNowhere();
  void commandLineOnThisMachine();
  void commandLineOnATree();
};

void DoctorTest::adaptersSharingAByIdName_data() {
  QTest::addColumn<QString>("serialA");
  QTest::addColumn<QString>("serialB");
  QTest::addColumn<QString>("words");  // of the warning; empty: none
  QTest::newRow("no serial numbers") << QString() << QString() << u"ttyUSB0 and ttyUSB1 have no serial number"_s;
  QTest::newRow("the same serial number")
      << u"A50285BI"_s << u"A50285BI"_s << u"ttyUSB0 and ttyUSB1 have the same serial number"_s;
  QTest::newRow("serial numbers of their own") << u"A1"_s << u"B2"_s << QString();
}

void DoctorTest::adaptersSharingAByIdName() {
  QFETCH(QString, serialA);
  QFETCH(QString, serialB);
  QFETCH(QString, words);
  Doctor doctor;
  test::PtyPair left;
  test::PtyPair right;
  // ttyUSB0 sits in the right socket but was plugged in last.
  const FakeAdapter second{u"ttyUSB0"_s, u"1-1.3"_s,           u"0403"_s, u"6001"_s,         serialA,
                           u"FTDI"_s,    u"FT232R USB UART"_s, 7,         right.devicePath()};
  const FakeAdapter first{u"ttyUSB1"_s, u"1-1.1"_s,           u"0403"_s, u"6001"_s,        serialB,
                          u"FTDI"_s,    u"FT232R USB UART"_s, 4,         left.devicePath()};
  doctor.system.addAdapter(second);
  doctor.system.addAdapter(first);  // takes a shared by-id name over
  const auto findings = doctor.run();

  const auto warnings = findingsOf(findings, u"adapters"_s);
  QCOMPARE(warnings.size(), std::size_t(words.isEmpty() ? 0 : 1));
  if (!words.isEmpty()) {
    QCOMPARE(warnings[0].verdict, Verdict::Warning);
    QVERIFY2(warnings[0].message.contains(words), qPrintable(warnings[0].message));
    QVERIFY(warnings[0].action.contains(u"by-path"_s));
  }
  // A shared by-id name leads to the adapter plugged in last only.
  const bool shared = serialA == serialB;
  QCOMPARE(theFinding(findings, u"adapter"_s, u"ttyUSB1"_s).details[u"by_id"_s].toArray().size(), 1);
  QCOMPARE(theFinding(findings, u"adapter"_s, u"ttyUSB0"_s).details[u"by_id"_s].toArray().size(), shared ? 0 : 1);

  // The suggested ports file: by-path names in plug order.
  const Finding file = theFinding(findings, u"ports-file"_s);
  const QJsonArray lines = file.details.value(u"lines"_s).toArray();
  QCOMPARE(lines.size(), 2);
  QVERIFY(lines[0].toString().startsWith(FakeSystem::byPathName(first) + u"  # ttyUSB1"_s));
  QVERIFY(lines[1].toString().startsWith(FakeSystem::byPathName(second) + u"  # ttyUSB0"_s));
  QVERIFY(file.action.endsWith(lines[0].toString() + u'\n' + lines[1].toString()));

  // Both were checked, opened and found usable.
  for (const QString& port : {u"/dev/ttyUSB0"_s, u"/dev/ttyUSB1"_s})
    for (const QString& check : {u"device"_s, u"permission"_s, u"lock"_s, u"open"_s})
      QCOMPARE(theFinding(findings, check, port).verdict, Verdict::Ok);
  QCOMPARE(doctor.opened.size(), 2);
  QVERIFY(!cli::anyProblem(findings));
}

void DoctorTest::missingDevices_data() {
  QTest::addColumn<QString>("port");   // given with --port; empty: the defaults
  QTest::addColumn<QString>("entry");  // [Ports] COM3=...
  QTest::addColumn<QString>("check");
  QTest::addColumn<QString>("words");
  QTest::newRow("unplugged socket") << u"/dev/serial/by-path/pci-0000:00:14.0-usb-0:1.4:1.0-port0"_s << QString()
                                    << u"device"_s << u"USB socket"_s;
  QTest::newRow("link to nothing") << u"/home/tech/slot1"_s << QString() << u"device"_s
                                   << u"leads to /dev/ttyUSB5, which does not exist"_s;
  QTest::newRow("settings entry, checked") << QString() << u"/dev/ttyUSB7"_s << u"device"_s << u"no such device"_s;
  QTest::newRow("settings entry, other port given")
      << u"/dev/ttyUSB0"_s << u"/dev/ttyUSB7"_s << u"settings"_s << u"does not exist"_s;
}

void DoctorTest::missingDevices() {
  QFETCH(QString, port);
  QFETCH(QString, entry);
  QFETCH(QString, check);
  QFETCH(QString, words);
  Doctor doctor;
  doctor.system.link(u"/home/tech/slot1"_s, u"../../dev/ttyUSB5"_s);
  if (!port.isEmpty()) doctor.givePort(port);
  if (!entry.isEmpty()) doctor.setEntry(u"COM3"_s, entry);
  const auto findings = doctor.run();
  const auto problems = findingsOf(findings, check);
  const auto missing =
      std::find_if(problems.begin(), problems.end(), [](const Finding& f) { return f.verdict == Verdict::Problem; });
  QVERIFY2(missing != problems.end(), qPrintable(cli::findingsText(findings)));
  QVERIFY2(said(*missing).contains(words), qPrintable(said(*missing)));
  QVERIFY(cli::anyProblem(findings));
  QVERIFY(doctor.opened.isEmpty());
}

void DoctorTest::permission_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<bool>("groupOfLogin");  // the process has the device's group
  QTest::addColumn<bool>("groupOfUser");   // the group database lists the user in it
  QTest::addColumn<Verdict>("verdict");
  QTest::addColumn<QString>("words");
  QTest::newRow("in the group") << 0660 << true << true << Verdict::Ok << u"tech may open it"_s;
  QTest::newRow("open to all") << 0666 << false << false << Verdict::Ok << u"tech may open it"_s;
  QTest::newRow("not in the group") << 0660 << false << false << Verdict::Problem
                                    << u"sudo usermod -aG dialout tech, then log out and in again"_s;
  QTest::newRow("added, not logged in again")
      << 0660 << false << true << Verdict::Problem << u"tech is in group dialout, but this login started before that"_s;
  QTest::newRow("group may only read") << 0640 << true << true << Verdict::Problem << u"only its owner"_s;
  QTest::newRow("owner only") << 0600 << true << true << Verdict::Problem
                              << u"ATTRS{idVendor}==\"0403\", ATTRS{idProduct}==\"6001\", GROUP=\"dialout\""_s;
}

void DoctorTest::permission() {
  QFETCH(int, mode);
  QFETCH(bool, groupOfLogin);
  QFETCH(bool, groupOfUser);
  QFETCH(Verdict, verdict);
  QFETCH(QString, words);
  Doctor doctor;
  doctor.system.addAdapter({});
  const QByteArray node = QFile::encodeName(doctor.system.path(u"/dev/ttyUSB0"_s));
  QCOMPARE(::chmod(node.constData(), mode_t(mode)), 0);
  struct stat st {};
  QCOMPARE(::stat(node.constData(), &st), 0);
  // A user who neither owns the node nor has its group by default.
  const uid_t user = st.st_uid + 1000;
  const gid_t ownGroup = st.st_gid + 1000;
  doctor.system.write(
      u"/etc/passwd"_s,
      u"root:x:0:0::/root:/bin/sh\ntech:x:%1:%2::/home/tech:/bin/bash\n"_s.arg(user).arg(ownGroup).toUtf8());
  doctor.system.write(u"/etc/group"_s, u"dialout:x:%1:%2\ntech:x:%3:\n"_s.arg(st.st_gid)
                                           .arg(groupOfUser ? u"anna,tech"_s : u"anna"_s)
                                           .arg(ownGroup)
                                           .toUtf8());
  doctor.setup.credentials.uid = user;
  doctor.setup.credentials.gid = ownGroup;
  if (groupOfLogin) doctor.setup.credentials.groups = {ownGroup, st.st_gid};
  doctor.givePort(u"/dev/ttyUSB0"_s);

  const auto findings = doctor.run();
  const Finding f = theFinding(findings, u"permission"_s);
  QCOMPARE(f.verdict, verdict);
  QVERIFY2(said(f).contains(words), qPrintable(said(f)));
  // A port the user may not open is not tried.
  QCOMPARE(doctor.opened.size(), verdict == Verdict::Ok ? 1 : 0);
}

void DoctorTest::lockFiles_data() {
  QTest::addColumn<QString>("lockName");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<Verdict>("verdict");
  QTest::addColumn<QString>("words");
  // Process 4242 is minicom; 999 runs no more.
  QTest::newRow("none") << QString() << QByteArray() << Verdict::Ok << u"no other program"_s;
  QTest::newRow("UUCP style, live") << u"LCK..ttyUSB0"_s << QByteArray("      4242\n") << Verdict::Problem
                                    << u"process 4242 (minicom) holds it: lock file /run/lock/LCK..ttyUSB0"_s;
  QTest::newRow("Qt style under the by-path name")
      << u"LCK..serial_by-path_pci-0000:00:14.0-usb-0:1:1.0-port0"_s << QByteArray("4242\nminicom\nbench\n")
      << Verdict::Problem << u"process 4242 (minicom)"_s;
  QTest::newRow("left over") << u"LCK..ttyUSB0"_s << QByteArray("999\n") << Verdict::Warning
                             << u"left over from process 999"_s;
  QTest::newRow("unreadable") << u"LCK..ttyUSB0"_s << QByteArray("\x01\x02") << Verdict::Warning
                              << u"names no process"_s;
}

void DoctorTest::lockFiles() {
  QFETCH(QString, lockName);
  QFETCH(QByteArray, content);
  QFETCH(Verdict, verdict);
  QFETCH(QString, words);
  Doctor doctor;
  test::PtyPair pty;
  FakeAdapter adapter;
  adapter.nodeTarget = pty.devicePath();
  doctor.system.addAdapter(adapter);
  doctor.system.addProcess(4242, u"minicom"_s);
  // /var/lock leads to /run/lock, as on Debian: one lock file, one finding.
  doctor.system.link(u"/var/lock"_s, u"../run/lock"_s);
  if (!lockName.isEmpty()) doctor.system.write(u"/run/lock/"_s + lockName, content);
  doctor.givePort(u"/dev/ttyUSB0"_s);

  const auto findings = doctor.run();
  const Finding f = theFinding(findings, u"lock"_s);
  QCOMPARE(f.verdict, verdict);
  QVERIFY2(f.message.contains(words), qPrintable(f.message));
  // A port another program holds is left alone.
  QCOMPARE(doctor.opened.size(), verdict == Verdict::Problem ? 0 : 1);
}

void DoctorTest::openAtLineSettings_data() {
  QTest::addColumn<bool>("terminal");
  QTest::addColumn<Verdict>("verdict");
  QTest::addColumn<QString>("words");
  QTest::newRow("a terminal") << true << Verdict::Ok << u"opens at 19200 bit/s 8N1"_s;
  QTest::newRow("not a serial port") << false << Verdict::Problem << u"cannot be opened at 19200 bit/s 8N1"_s;
}

void DoctorTest::openAtLineSettings() {
  QFETCH(bool, terminal);
  QFETCH(Verdict, verdict);
  QFETCH(QString, words);
  Doctor doctor;
  test::PtyPair pty;
  FakeAdapter adapter;
  adapter.nodeTarget = terminal ? pty.devicePath() : u"/dev/null"_s;
  doctor.system.addAdapter(adapter);
  const auto findings = doctor.run();
  const Finding f = theFinding(findings, u"open"_s);
  QCOMPARE(f.verdict, verdict);
  QVERIFY2(f.message.contains(words), qPrintable(f.message));
  // Opened and closed: the far end has received nothing.
  QVERIFY(pty.receive(50).empty());
}

void DoctorTest::services_data() {
  QTest::addColumn<bool>("modemManager");
  QTest::addColumn<QStringList>("files");  // "path", then its content ("->" makes a link)
  QTest::addColumn<QString>("check");
  QTest::addColumn<Verdict>("verdict");
  QTest::addColumn<QString>("words");
  const QString ftdiRule = u"ATTRS{idVendor}==\"0403\", ATTRS{idProduct}==\"6001\", ENV{ID_MM_DEVICE_IGNORE}=\"1\""_s;
  const QString brltty = u"/lib/udev/rules.d/85-brltty.rules"_s;
  const QString claimsCh340 =
      u"# Device: 1A86:7523\nENV{PRODUCT}==\"1a86/7523/*\", ENV{BRLTTY_BRAILLE_DRIVER}=\"bm\", "
      u"GOTO=\"brltty_usb_run\"\n"_s;
  QTest::newRow("ModemManager not running")
      << false << QStringList{} << u"modemmanager"_s << Verdict::Ok << u"not running"_s;
  QTest::newRow("ModemManager, no rule") << true << QStringList{} << u"modemmanager"_s << Verdict::Warning << ftdiRule;
  QTest::newRow("ModemManager, rule for the adapter")
      << true << QStringList{u"/etc/udev/rules.d/99-bench.rules"_s, u"# the bench\n"_s + ftdiRule + u'\n'}
      << u"modemmanager"_s << Verdict::Ok << u"leave the adapters present alone"_s;
  QTest::newRow("ModemManager, rule for the vendor")
      << true
      << QStringList{u"/lib/udev/rules.d/77-mm-usb.rules"_s,
                     u"ATTRS{idVendor}==\"0403\", \\\n  ENV{ID_MM_DEVICE_IGNORE}=\"1\"\n"_s}
      << u"modemmanager"_s << Verdict::Ok << u"leave the adapters present alone"_s;
  QTest::newRow("ModemManager, rule for another product")
      << true
      << QStringList{u"/etc/udev/rules.d/99-bench.rules"_s,
                     u"ATTRS{idVendor}==\"0403\", ATTRS{idProduct}==\"6015\", ENV{ID_MM_DEVICE_IGNORE}=\"1\"\n"_s}
      << u"modemmanager"_s << Verdict::Warning << u"0403:6001"_s;
  QTest::newRow("brltty not installed") << false << QStringList{} << u"brltty"_s << Verdict::Ok << u"not installed"_s;
  QTest::newRow("brltty claims CH340") << false << QStringList{brltty, claimsCh340} << u"brltty"_s << Verdict::Warning
                                       << u"WCH CH340 (1a86:7523)"_s;
  QTest::newRow("brltty rules switched off") << false << QStringList{brltty,
                                                                     claimsCh340,
                                                                     u"/usr/bin/brltty"_s,
                                                                     u"binary"_s,
                                                                     u"/etc/udev/rules.d/85-brltty.rules"_s,
                                                                     u"->/dev/null"_s}
                                             << u"brltty"_s << Verdict::Ok << u"switched off"_s;
  QTest::newRow("brltty took an adapter")
      << false << QStringList{brltty, claimsCh340, u"usb:1-2"_s, u"1a86:7523"_s} << u"brltty"_s << Verdict::Problem
      << u"1a86:7523 (no name) in socket 1-2 has no serial port"_s;
}

void DoctorTest::services() {
  QFETCH(bool, modemManager);
  QFETCH(QStringList, files);
  QFETCH(QString, check);
  QFETCH(Verdict, verdict);
  QFETCH(QString, words);
  Doctor doctor;
  doctor.system.addAdapter({});  // an FTDI FT232R, 0403:6001
  doctor.system.addProcess(1, u"systemd"_s);
  if (modemManager) doctor.system.addProcess(612, u"ModemManager"_s);
  for (qsizetype i = 0; i + 1 < files.size(); i += 2) {
    if (files[i].startsWith(u"usb:"_s))
      doctor.system.addUsbDevice(files[i].mid(4), files[i + 1].section(u':', 0, 0), files[i + 1].section(u':', 1));
    else if (files[i + 1].startsWith(u"->"_s))
      doctor.system.link(files[i], files[i + 1].mid(2));
    else
      doctor.system.write(files[i], files[i + 1].toUtf8());
  }
  doctor.setup.tryOpen = [](const QString&) { return QString(); };
  const auto findings = doctor.run();
  const Finding f = theFinding(findings, check);
  QCOMPARE(f.verdict, verdict);
  QVERIFY2(said(f).contains(words), qPrintable(said(f)));
}

void DoctorTest::settingsEntries() {
  Doctor doctor;
  FakeAdapter slot1;
  FakeAdapter slot2{u"ttyUSB1"_s, u"1-2"_s, u"0403"_s, u"6001"_s, u"B7"_s, u"FTDI"_s, u"FT232R USB UART"_s, 3, {}};
  doctor.system.addAdapter(slot1);
  doctor.system.addAdapter(slot2);
  doctor.setEntry(u"COM1"_s, FakeSystem::byPathName(slot1));
  doctor.setEntry(u"COM2"_s, u"/dev/ttyUSB1"_s);
  doctor.setEntry(u"COM19"_s, u"/dev/ttyUSB1"_s);
  doctor.setup.tryOpen = [](const QString&) { return QString(); };
  const auto findings = doctor.run();

  // Each adapter is checked once, under the name that leads to it.
  QCOMPARE(findingsOf(findings, u"device"_s).size(), std::size_t(2));
  QCOMPARE(theFinding(findings, u"device"_s, u"COM1 "_s).verdict, Verdict::Ok);
  const Finding plain = theFinding(findings, u"device"_s, u"COM2 "_s);
  QCOMPARE(plain.verdict, Verdict::Warning);
  QVERIFY2(plain.action.contains(u"[Ports] COM2="_s + FakeSystem::byPathName(slot2)), qPrintable(plain.action));

  const auto settings = findingsOf(findings, u"settings"_s);
  QCOMPARE(settings.size(), std::size_t(2));
  QVERIFY(settings[0].message.contains(u"readable; 3 [Ports] entries"_s));
  QCOMPARE(settings[1].verdict, Verdict::Warning);
  QVERIFY(settings[1].message.contains(u"COM19 is not a port name"_s));
  QVERIFY(!cli::anyProblem(findings));
}

// Entries meant for [Ports] that are not read: their names lead to the
// machine's own ports without a word. Each is a problem, with where it goes.
void DoctorTest::entriesThatAreNotRead_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QString>("subject");
  QTest::addColumn<QString>("message");
  QTest::newRow("no section header") << QByteArray("COM1=/tmp/zelbrix-com1\n") << u"COM1=/tmp/zelbrix-com1"_s
                                     << u"stands outside [Ports], so it is not read: COM1 leads to /dev/ttyS0"_s;
  QTest::newRow("[ports]") << QByteArray("[ports]\nCOM2=/tmp/zelbrix-com2\n") << u"[ports] COM2=/tmp/zelbrix-com2"_s
                           << u"stands under [ports], not [Ports], so it is not read: COM2 leads to /dev/ttyS1"_s;
  QTest::newRow("com3 in [Ports]") << QByteArray("[Ports]\ncom3=/tmp/zelbrix-com3\n")
                                   << u"[Ports] com3=/tmp/zelbrix-com3"_s
                                   << u"is written com3, not COM3, so it is not read: COM3 leads to /dev/ttyS2"_s;
  QTest::newRow("beside an entry that is read")
      << QByteArray("[Ports]\nCOM4=/tmp/zelbrix-com4\n[PORTS]\nCOM4=/tmp/zelbrix-other\n")
      << u"[PORTS] COM4=/tmp/zelbrix-other"_s
      << u"stands under [PORTS], not [Ports], so it is not read: COM4 leads to /tmp/zelbrix-com4"_s;
}

void DoctorTest::entriesThatAreNotRead() {
  QFETCH(QByteArray, file);
  QFETCH(QString, subject);
  QFETCH(QString, message);
  Doctor doctor;
  test::writeAll(doctor.store.location(), file);
  const auto findings = doctor.run();
  const Finding f = theFinding(findings, u"settings"_s, subject);
  QCOMPARE(f.verdict, Verdict::Problem);
  QCOMPARE(f.message, message);
  const QString key = subject.section(u' ', -1).section(u'=', 0, 0);
  QVERIFY2(f.action.endsWith(u"\n[Ports]\n%1=%2"_s.arg(key.toUpper(), subject.section(u'=', 1))), qPrintable(f.action));
  QVERIFY(cli::anyProblem(findings));
}

// An entry the settings file splits at its commas, and that cannot be read
// back exactly, leads nowhere: both the doctor and the port list say why
// instead of checking or showing a device the user never named.
void DoctorTest::refusedEntryLeadsNowhere() {
  Doctor doctor;
  test::writeAll(doctor.store.location(), QByteArrayLiteral("[Ports]\nCOM3=/dev/serial/by-id/usb-Vendor, Inc-if00\n"));
  doctor.setup.tryOpen = [&](const QString& path) {
    doctor.opened << path;
    return QString();
  };
  const auto findings = doctor.run();
  QVERIFY(doctor.opened.isEmpty());
  const Finding refused = theFinding(findings, u"settings"_s, u"[Ports] COM3"_s);
  QCOMPARE(refused.verdict, Verdict::Problem);
  QVERIFY2(refused.action.contains(u"double quotes"_s), qPrintable(said(refused)));
  QVERIFY(findingsOf(findings, u"device"_s).empty());

  const QString listing = cli::portsListing(doctor.store, AdapterDiscovery(doctor.system.root()));
  QVERIFY2(listing.contains(u"  COM3   refused: "_s), qPrintable(listing));
  QVERIFY(!listing.contains(u"/dev/ttyS2"_s));
}

void DoctorTest::commandLineOnThisMachine() {
  QTemporaryDir config;
  // This machine as it is: whatever it has, the answer is well formed and
  // the exit status follows it. Its own ports are never opened: with
  // adapters plugged in, only a path that does not exist is checked.
  QStringList arguments{u"doctor"_s};
  const QString missing = test::missingDevice();
  const bool adaptersHere = !AdapterDiscovery().adapters().empty();
  if (adaptersHere) arguments << u"--port"_s << missing;
  const CliRun text = runCli(arguments, {}, config.path());
  QVERIFY2(text.exitCode == 0 || text.exitCode == 1, qPrintable(text.out + text.err));
  QVERIFY(text.err.isEmpty());
  QStringList lines = text.out.split(u'\n', Qt::SkipEmptyParts);
  QVERIFY(lines.size() >= 5);  // the two services, the adapters, the settings, the count
  const QString summary = lines.takeLast();
  QVERIFY2(summary.contains(u" problem"_s) && summary.contains(u" warning"_s), qPrintable(summary));
  bool problem = false;
  for (const QString& line : lines) {
    if (line.startsWith(u"    "_s)) continue;  // lines to paste
    QVERIFY2(line.startsWith(u"ok "_s) || line.startsWith(u"warning "_s) || line.startsWith(u"problem "_s),
             qPrintable(line));
    problem = problem || line.startsWith(u"problem "_s);
  }
  QCOMPARE(text.exitCode, problem ? 1 : 0);
  if (adaptersHere) QVERIFY(text.out.contains(u"problem  %1: there is no such device."_s.arg(missing)));

  const CliRun json = runCli(arguments + QStringList{u"--json"_s}, {}, config.path());
  QCOMPARE(json.exitCode, text.exitCode);
  const QStringList objects = json.out.split(u'\n', Qt::SkipEmptyParts);
  QCOMPARE(objects.size(), lines.size() - std::count_if(lines.begin(), lines.end(),
                                                        [](const QString& l) { return l.startsWith(u"    "_s); }));
  for (const QString& line : objects) {
    const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
    QVERIFY2(QStringList({u"ok"_s, u"warning"_s, u"problem"_s}).contains(o.value(u"status"_s).toString()),
             qPrintable(line));
    QVERIFY(!o.value(u"check"_s).toString().isEmpty());
  }

  const CliRun usage = runCli({u"doctor"_s, u"-p"_s, u"usb0"_s}, {}, config.path());
  QCOMPARE(usage.exitCode, 2);
  QVERIFY(usage.err.contains(u"neither a port name"_s));
}

void DoctorTest::commandLineOnATree() {
  FakeSystem system;
  QTemporaryDir config;
  const FakeAdapter a{u"ttyUSB0"_s,
                      u"1-1.2"_s,
                      u"10c4"_s,
                      u"ea60"_s,
                      u"0001"_s,
                      u"Silicon Labs"_s,
                      u"CP2102 USB to UART Bridge Controller"_s,
                      3,
                      {}};
  system.addAdapter(a);

  const CliRun ports = runCli({u"ports"_s}, system.root(), config.path());
  QCOMPARE(ports.exitCode, 0);
  QVERIFY2(ports.out.contains(u"  /dev/ttyUSB0  Silicon Labs CP2102 USB to UART Bridge Controller, USB 10c4:ea60, "
                              u"serial number 0001\n"_s),
           qPrintable(ports.out));
  QVERIFY(ports.out.contains(u"      by-path  "_s + FakeSystem::byPathName(a) + u'\n'));
  QVERIFY(ports.out.contains(u"      by-id    "_s + FakeSystem::byIdName(a) + u'\n'));
  // The first free name is offered with the by-path name: COM1's
  // /dev/ttyS0 exists in the tree.
  QVERIFY(ports.out.contains(u"      [Ports] COM2="_s + FakeSystem::byPathName(a) + u'\n'));

  // The node is a plain file here, so opening it as a serial port fails.
  const CliRun json = runCli({u"doctor"_s, u"--json"_s}, system.root(), config.path());
  QCOMPARE(json.exitCode, 1);
  bool adapterSeen = false;
  bool openFailed = false;
  for (const QString& line : json.out.split(u'\n', Qt::SkipEmptyParts)) {
    const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
    if (o.value(u"check"_s) == u"adapter"_s) {
      adapterSeen = true;
      QCOMPARE(o.value(u"vendor_id"_s).toString(), u"10c4"_s);
      QCOMPARE(o.value(u"product_id"_s).toString(), u"ea60"_s);
      QCOMPARE(o.value(u"serial"_s).toString(), u"0001"_s);
      QCOMPARE(o.value(u"by_path"_s).toArray(), QJsonArray{FakeSystem::byPathName(a)});
    }
    openFailed = openFailed || (o.value(u"check"_s) == u"open"_s && o.value(u"status"_s) == u"problem"_s);
  }
  QVERIFY(adapterSeen && openFailed);
}

QTEST_GUILESS_MAIN(DoctorTest)
#include "tst_doctor.moc"
