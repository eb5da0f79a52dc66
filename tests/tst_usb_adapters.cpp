// Finding USB serial adapters and their stable names in a system of the
// test's own.
#include <QTest>

#include "fake_system.h"
#include "link/usb_adapters.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;
using test::FakeAdapter;
using test::FakeSystem;

namespace {

// Keeps the order of the list, so one comparison against it checks which adapters were found and
// how they are sorted.
QStringList kernelNames(const std::vector<UsbAdapter>& adapters) {
  QStringList names;
  for (const UsbAdapter& a : adapters) names << a.kernelName;
  return names;
}

// A bench of three: an FTDI with a serial number on ttyUSB10, one without
// on ttyUSB2 plugged in later, and a CDC-ACM device.
struct Bench {
  // The adapter descriptions stay members after being added, so that tests can derive the expected
  // by-id and by-path names from the same data.
  FakeSystem system;
  // The 5 here and the 9 of ttyUSB2 decide plugOrder(). Port 1-1.4 and number 10 would both sort
  // this adapter after ttyUSB2, so only the address can put it first.
  FakeAdapter withSerial{u"ttyUSB10"_s, u"1-1.4"_s,           u"0403"_s, u"6001"_s, u"A1B2C3"_s,
                         u"FTDI"_s,     u"FT232R USB UART"_s, 5,         {}};
  // The vendor id is in upper case on purpose: the test expects usbId() to give 1a86.
  FakeAdapter withoutSerial{u"ttyUSB2"_s, u"1-1.2"_s, u"1A86"_s, u"7523"_s, {}, u"QinHeng"_s, u"USB Serial"_s, 9, {}};
  FakeAdapter acm{u"ttyACM0"_s, u"2-3"_s, u"2341"_s, u"0043"_s, u"75830"_s, u"Arduino"_s, u"Uno"_s, 2, {}};
  Bench() {
    system.addAdapter(withSerial);
    system.addAdapter(withoutSerial);
    system.addAdapter(acm);
  }
};

}  // namespace

// Qt Test runs the private slots as tests and calls the slot ending in _data first to fill the
// rows of its namesake. Tests that need adapters build their own Bench, so none depends on what
// another left behind.
class UsbAdaptersTest : public QObject {
  Q_OBJECT
 private slots:
  void adaptersAndTheirIdentity();
  void stableNamesOfAnyPath_data();
  void stableNamesOfAnyPath();
  void plugOrder();
  void noSysfs();
};

void UsbAdaptersTest::adaptersAndTheirIdentity() {
  Bench bench;
  const AdapterDiscovery discovery(bench.system.root());
  // A plain text sort would put ttyUSB10 before ttyUSB2, as '1' is less than '2'; the number has
  // to be compared as a number.
  const auto adapters = discovery.adapters();
  // The built-in UART is no adapter; ttyUSB10 comes after ttyUSB2.
  QCOMPARE(kernelNames(adapters), (QStringList{u"ttyACM0"_s, u"ttyUSB2"_s, u"ttyUSB10"_s}));

  // The fixed indices here and below rest on the order just compared; a failed QCOMPARE leaves the
  // test before they are used.
  const UsbAdapter& ftdi = adapters[2];
  QCOMPARE(ftdi.device, u"/dev/ttyUSB10"_s);
  QCOMPARE(ftdi.usbId(), u"0403:6001"_s);
  QCOMPARE(ftdi.serialNumber(), u"A1B2C3"_s);
  QCOMPARE(ftdi.description(), u"FTDI FT232R USB UART"_s);
  QCOMPARE(ftdi.usb.sysName, u"1-1.4"_s);
  QCOMPARE(ftdi.interfaceNumber, u"00"_s);
  QCOMPARE(ftdi.portNumber, u"0"_s);
  QCOMPARE(ftdi.byId, QStringList{FakeSystem::byIdName(bench.withSerial)});
  QCOMPARE(ftdi.byPath, QStringList{FakeSystem::byPathName(bench.withSerial)});

  const UsbAdapter& ch340 = adapters[1];
  QCOMPARE(ch340.usbId(), u"1a86:7523"_s);  // ids in lower case, as udev rules write them
  QVERIFY(ch340.serialNumber().isEmpty());

  const UsbAdapter& acm = adapters[0];
  QCOMPARE(acm.usb.sysName, u"2-3"_s);  // the tty hangs from the interface
  QCOMPARE(acm.interfaceNumber, u"00"_s);
  // Unlike the FTDI, whose port number is "0", a CDC-ACM tty is expected to have none, so the
  // field must be empty.
  QVERIFY(acm.portNumber.isEmpty());
  QCOMPARE(acm.byPath, QStringList{FakeSystem::byPathName(bench.acm)});
}

void UsbAdaptersTest::stableNamesOfAnyPath_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("device");
  QTest::addColumn<bool>("hasStableNames");
  // Four spellings of one adapter must lead to the same node and the same stable names.
  QTest::newRow("plain node") << u"/dev/ttyUSB10"_s << u"/dev/ttyUSB10"_s << true;
  // "by-path" and "by-id" are only markers; the test swaps in the real names, which come from its
  // Bench.
  QTest::newRow("by-path name") << u"by-path"_s << u"/dev/ttyUSB10"_s << true;
  QTest::newRow("by-id name") << u"by-id"_s << u"/dev/ttyUSB10"_s << true;
  QTest::newRow("link of the user's") << u"/home/tech/slot1"_s << u"/dev/ttyUSB10"_s << true;
  // A node that exists but is no USB adapter still resolves to itself, just without stable names.
  // In the next row the node does not exist, so the device is empty too.
  QTest::newRow("built-in UART") << u"/dev/ttyS0"_s << u"/dev/ttyS0"_s << false;
  QTest::newRow("missing") << u"/dev/ttyUSB7"_s << QString() << false;
}

void UsbAdaptersTest::stableNamesOfAnyPath() {
  QFETCH(QString, path);
  QFETCH(QString, device);
  QFETCH(bool, hasStableNames);
  Bench bench;
  // The target is relative: from /home/tech two levels up is the fake root, so the link stays
  // inside the test's system instead of reaching the machine's own /dev.
  bench.system.link(u"/home/tech/slot1"_s, u"../../dev/ttyUSB10"_s);
  if (path == u"by-path"_s) path = FakeSystem::byPathName(bench.withSerial);
  if (path == u"by-id"_s) path = FakeSystem::byIdName(bench.withSerial);

  const StableNames names = AdapterDiscovery(bench.system.root()).stableNamesOf(path);
  QCOMPARE(names.device, device);
  if (hasStableNames) {
    QCOMPARE(names.byId, QStringList{FakeSystem::byIdName(bench.withSerial)});
    QCOMPARE(names.byPath, QStringList{FakeSystem::byPathName(bench.withSerial)});
  } else {
    QVERIFY(names.byId.isEmpty() && names.byPath.isEmpty());
  }
}

void UsbAdaptersTest::plugOrder() {
  Bench bench;
  const auto adapters = AdapterDiscovery(bench.system.root()).adapters();
  // Bus 1 before bus 2; on bus 1 the address handed out first.
  QCOMPARE(kernelNames(inPlugOrder(adapters)), (QStringList{u"ttyUSB10"_s, u"ttyUSB2"_s, u"ttyACM0"_s}));
}

// With an empty directory as root, discovery must report nothing found.
void UsbAdaptersTest::noSysfs() {
  QTemporaryDir empty;
  const AdapterDiscovery discovery(empty.path());
  QVERIFY(discovery.adapters().empty());
  QVERIFY(discovery.usbDevices().empty());
  QVERIFY(discovery.stableNamesOf(u"/dev/ttyUSB0"_s).device.isEmpty());
}

QTEST_GUILESS_MAIN(UsbAdaptersTest)
#include "tst_usb_adapters.moc"
