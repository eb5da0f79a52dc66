// The port list, the stored port choice and what start-up and a pick open.
#include <QAbstractItemView>
#include <QSettings>
#include <QTest>

#include "fake_system.h"
#include "app/station_slots_dialog.h"
#include "app/station_window.h"
#include "test_support.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

namespace {

// The local QSettings writes its changes to the file when it is destroyed, so the value is on disk
// once this returns. A PortChoiceStore meant to see it is created afterwards.
void storeRaw(const QString& iniPath, const QString& key, const QVariant& value) {
  QSettings settings(iniPath, QSettings::IniFormat);
  settings.setValue(key, value);
}

}  // namespace

class PortChoiceTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
  void startUpRestoresStoredChoice_data();
  void startUpRestoresStoredChoice();
  void failedOpenIsReportedWithItsReason();
  void pickingTheOpenPortReopensIt();
  void portLostWhileIdle();
  void portNameCanLeadElsewhere_data();
  void portNameCanLeadElsewhere();
  void entryThatIsNotReadIsSaidOnce_data();
  void entryThatIsNotReadIsSaidOnce();
  void stableNamesInTooltips_data();
  void stableNamesInTooltips();
  void stableNamesInSlotEditor();
  void damagedSettingsFileIsRewritten_data();
  void damagedSettingsFileIsRewritten();
  void defaultDevicePaths();
};

// Indexes count from 0 and port names from 1, so index 8 is COM9 and leads to /dev/ttyS8. The rows
// 17 and 18 sit on either side of the upper end of the list, and 8 and 9 cover the step from one
// digit to two in the name.
void PortChoiceTest::startUpRestoresStoredChoice_data() {
  QTest::addColumn<QVariant>("stored");
  QTest::addColumn<int>("index");
  QTest::addColumn<QString>("portName");
  QTest::addColumn<QString>("opened");  // device path opened, empty when none
  // The two stored columns differ only for 18: start-up leaves the unusable number in the file,
  // and leaving the program replaces it with the current selection, -1. A missing or non-numeric
  // value is already replaced by 0 at start-up.
  QTest::addColumn<int>("storedAfterStart");
  QTest::addColumn<int>("storedOnLeaving");
  // An invalid QVariant means that nothing is written, so this row starts without a stored choice.
  QTest::newRow("no value") << QVariant() << 0 << u"COM1"_s << u"/dev/ttyS0"_s << 0 << 0;
  QTest::newRow("text value") << QVariant(u"abc"_s) << 0 << u"COM1"_s << u"/dev/ttyS0"_s << 0 << 0;
  QTest::newRow("8") << QVariant(8) << 8 << u"COM9"_s << u"/dev/ttyS8"_s << 8 << 8;
  QTest::newRow("9") << QVariant(9) << 9 << u"COM10"_s << u"/dev/ttyS9"_s << 9 << 9;
  QTest::newRow("17") << QVariant(17) << 17 << u"COM18"_s << u"/dev/ttyS17"_s << 17 << 17;
  // 18 is one past the last index. Nothing is selected, the name becomes COM0, which has no device
  // path, and so no open is attempted.
  QTest::newRow("18") << QVariant(18) << -1 << u"COM0"_s << QString() << 18 << -1;
  QTest::newRow("-1") << QVariant(-1) << -1 << u"COM0"_s << QString() << -1 << -1;
}

void PortChoiceTest::startUpRestoresStoredChoice() {
  QFETCH(QVariant, stored);
  QFETCH(int, index);
  QFETCH(QString, portName);
  QFETCH(QString, opened);
  QFETCH(int, storedAfterStart);
  QFETCH(int, storedOnLeaving);
  test::WindowFixture fx;
  if (stored.isValid()) storeRaw(fx.settingsPath(), u"ComPortIndex"_s, stored);
  // The store is replaced after the raw write and before the window opens, so that start-up reads
  // the prepared value.
  fx.store = std::make_unique<PortChoiceStore>(fx.settingsPath());
  TForm1& w = fx.open();

  QCOMPARE(w.ComboBox1->currentIndex(), index);
  QCOMPARE(w.PortName, portName);
  // Comparing with a filled optional also fails when loadIndex() finds no value at all.
  QCOMPARE(fx.store->loadIndex(), std::optional<int>(storedAfterStart));
  if (opened.isEmpty()) {
    // The failure comes before the port is touched: a name without a device is reported without
    // any path being opened.
    QVERIFY(fx.port.openedPaths().empty());
    QCOMPARE(w.Label18->text(), u"COM Port 無法開啟"_s);
    QCOMPARE(fx.prompter.warnings,
             QStringList{u"COM Port 無法開啟! 請確認:\n \n 1 . 通訊埠設定是否正確 \n 2 . 別的應用程式是否正在使用 COM Port "_s});
    QVERIFY(fx.prompter.warningDetails[0].contains(u"COM0"_s));
  } else {
    QCOMPARE(fx.port.openedPaths(), std::vector<QString>{opened});
    QCOMPARE(w.Label18->text(), u"COM Port 準備燒錄"_s);
    QVERIFY(fx.prompter.warnings.isEmpty());
  }
  // The layout that start-up ends with, whatever was read.
  QCOMPARE(w.SpeedButtonU->x(), 91);

  w.show();
  // The handler has to be in place before close(), because it presses Button2 in the dialog that
  // comes up during that call.
  fx.prompter.onModal = [](QDialog& dialog) { dialog.findChild<QPushButton*>(u"Button2"_s)->click(); };
  w.close();
  QCOMPARE(fx.store->loadIndex(), std::optional<int>(storedOnLeaving));
}

void PortChoiceTest::failedOpenIsReportedWithItsReason() {
  test::WindowFixture fx;
  fx.port.failOpens(u"The device is busy."_s);
  TForm1& w = fx.open();
  QCOMPARE(w.Label18->text(), u"COM Port 無法開啟"_s);
  QCOMPARE(fx.prompter.warnings.size(), 1);
  QVERIFY(fx.prompter.warningDetails[0].contains(u"/dev/ttyS0"_s));
  QVERIFY(fx.prompter.warningDetails[0].contains(u"The device is busy."_s));
  // Every port operation of the failed port does nothing; the program goes on.
  QVERIFY(!fx.port.isOpen());
  fx.port.failOpens(QString());
  QTest::keyClick(w.ComboBox1, Qt::Key_Down);
  QCOMPARE(w.PortName, u"COM2"_s);
  QCOMPARE(w.Label18->text(), u"COM Port 準備燒錄"_s);
  QCOMPARE(fx.prompter.warnings.size(), 1);
}

void PortChoiceTest::pickingTheOpenPortReopensIt() {
  test::WindowFixture fx;
  TForm1& w = fx.open();
  // A byte left unread before the pick shows whether reopening drops old input; the pending count
  // must be 0 afterwards.
  fx.port.inject({0x4B});
  emit w.ComboBox1->activated(0);  // the user picks the entry already shown
  // The first path comes from start-up, the second from the pick. The extra parentheses keep the
  // preprocessor from splitting the braced list at its comma into separate macro arguments.
  QCOMPARE(fx.port.openedPaths(), (std::vector<QString>{u"/dev/ttyS0"_s, u"/dev/ttyS0"_s}));
  QCOMPARE(fx.port.pendingInput(), 0u);
  QCOMPARE(w.Label18->text(), u"COM Port 準備燒錄"_s);
  // Selecting from code opens nothing.
  w.ComboBox1->setCurrentIndex(3);
  QCOMPARE(fx.port.openedPaths().size(), 2u);
}

void PortChoiceTest::portLostWhileIdle() {
  test::WindowFixture fx;
  TForm1& w = fx.open();
  QCOMPARE(w.Label18->text(), u"COM Port 準備燒錄"_s);
  fx.port.unplug();
  // Nobody asked for anything: the status says it, with no box.
  QCOMPARE(w.Label18->text(), u"COM Port 無法開啟"_s);
  QVERIFY(fx.prompter.warnings.isEmpty());
  // Now the user asks for something that needs the port, so the loss is reported in a box, the
  // first of this test.
  w.Button3->click();
  QCOMPARE(w.Label17->text(), u"裝置無回應"_s);
  QCOMPARE(fx.prompter.warnings.size(), 1);
  // Picking the same entry again is the way back after a loss. The warning count stays at 1
  // because the reopen succeeds.
  emit w.ComboBox1->activated(w.ComboBox1->currentIndex());
  QVERIFY(fx.port.isOpen());
  QCOMPARE(w.Label18->text(), u"COM Port 準備燒錄"_s);
  QCOMPARE(fx.prompter.warnings.size(), 1);
}

void PortChoiceTest::portNameCanLeadElsewhere_data() {
  QTest::addColumn<QByteArray>("entry");  // the [Ports] line as the file holds it
  QTest::addColumn<QString>("opened");    // empty: refused, naming the entry
  QTest::newRow("path") << QByteArray("COM3=/dev/ttyUSB0") << u"/dev/ttyUSB0"_s;
  // QSettings splits an unquoted INI value at its commas and drops the spaces around the parts.
  // Quotes keep the value whole. Without them, "Vendor,_Inc" can be joined again exactly, but
  // "Vendor, Inc" has lost its space, so that entry is refused instead of opening a wrong path.
  QTest::newRow("quoted comma") << QByteArray("COM3=\"/dev/serial/by-id/usb-Vendor, Inc-if00\"")
                                << u"/dev/serial/by-id/usb-Vendor, Inc-if00"_s;
  QTest::newRow("bare comma, read back exactly") << QByteArray("COM3=/dev/serial/by-id/usb-Vendor,_Inc-if00")
                                                 << u"/dev/serial/by-id/usb-Vendor,_Inc-if00"_s;
  QTest::newRow("bare comma with a space") << QByteArray("COM3=/dev/serial/by-id/usb-Vendor, Inc-if00") << QString();
}

// A name leads where its entry says, and never to the default device when
// the entry cannot be read exactly as written.
void PortChoiceTest::portNameCanLeadElsewhere() {
  QFETCH(QByteArray, entry);
  QFETCH(QString, opened);
  test::WindowFixture fx;
  test::writeAll(fx.settingsPath(), "ComPortIndex=2\n[Ports]\n" + entry + "\n");
  fx.store = std::make_unique<PortChoiceStore>(fx.settingsPath());
  TForm1& w = fx.open();
  QCOMPARE(w.ComboBox1->itemText(2), u"COM3"_s);
  if (!opened.isEmpty()) {
    QCOMPARE(fx.port.openedPaths(), std::vector<QString>{opened});
    QCOMPARE(w.ComboBox1->itemData(2, Qt::ToolTipRole).toString(), opened);
    QVERIFY(w.Label18->toolTip().contains(opened));
    QVERIFY(fx.prompter.warnings.isEmpty());
    return;
  }
  QVERIFY(fx.port.openedPaths().empty());
  QCOMPARE(w.Label18->text(), u"COM Port 無法開啟"_s);
  QCOMPARE(fx.prompter.warnings.size(), 1);
  QVERIFY2(fx.prompter.warningDetails[0].contains(u"[Ports] 項目 COM3"_s), qPrintable(fx.prompter.warningDetails[0]));
  QVERIFY(w.ComboBox1->itemData(2, Qt::ToolTipRole).toString().contains(u"雙引號"_s));
}

void PortChoiceTest::entryThatIsNotReadIsSaidOnce_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QString>("note");  // in the port line's tooltip, after the file's path
  QTest::newRow("no section header") << QByteArray("ComPortIndex=2\nCOM3=/tmp/zelbrix-com3\n")
                                     << u" 在 [Ports] 之外：它沒有被讀取，COM3 對應到 /dev/ttyS2。"_s;
  QTest::newRow("[ports]") << QByteArray("ComPortIndex=2\n[ports]\nCOM3=/tmp/zelbrix-com3\n")
                           << u" 在 [ports] 底下，而不是 [Ports]：它沒有被讀取，COM3 對應到 /dev/ttyS2。"_s;
  QTest::newRow("com3 in [Ports]")
      << QByteArray("ComPortIndex=2\n[Ports]\ncom3=/tmp/zelbrix-com3\n")
      << u" 在 [Ports] 底下寫成 com3，而不是 COM3：它沒有被讀取，COM3 對應到 /dev/ttyS2。"_s;
}

// COM3 then leads to the machine's own port without a word; the port line
// says so the first time, and its tooltip says where the entry must go.
void PortChoiceTest::entryThatIsNotReadIsSaidOnce() {
  QFETCH(QByteArray, file);
  QFETCH(QString, note);
  test::WindowFixture fx;
  test::writeAll(fx.settingsPath(), file);
  fx.store = std::make_unique<PortChoiceStore>(fx.settingsPath());
  TForm1& w = fx.open();
  QCOMPARE(fx.port.openedPaths(), std::vector<QString>{u"/dev/ttyS2"_s});
  QVERIFY2(w.Label18->text().startsWith(u"COM3：項目沒有讀取"_s), qPrintable(w.Label18->text()));
  const QString tip = w.Label18->toolTip();
  QVERIFY2(tip.contains(fx.settingsPath() + u" 中的 "_s) && tip.contains(u"=/tmp/zelbrix-com3"_s + note), qPrintable(tip));
  QVERIFY2(tip.contains(u"要放在 [Ports] 底下"_s), qPrintable(tip));
  // Once: picked again, the line shows the port's state; the tooltip keeps the note.
  w.ComboBox1Change();
  QCOMPARE(w.Label18->text(), u"COM Port 準備燒錄"_s);
  QVERIFY(w.Label18->toolTip().contains(note));
  QVERIFY(fx.prompter.warnings.isEmpty());
}

void PortChoiceTest::stableNamesInTooltips_data() {
  QTest::addColumn<bool>("byPathEntry");  // COM3 names the adapter by its by-path name, else by its node
  QTest::newRow("device node") << false;
  QTest::newRow("by-path name") << true;
}

// The tooltips name the stable names of the device a port name leads to,
// also of an adapter plugged in after start-up once the list is opened.
void PortChoiceTest::stableNamesInTooltips() {
  QFETCH(bool, byPathEntry);
  test::WindowFixture fx;
  test::FakeSystem system;
  qputenv("ZELBRIX_SYSROOT", QFile::encodeName(system.root()));
  test::FakeAdapter first;
  first.serial = u"A1"_s;
  system.addAdapter(first);
  test::FakeAdapter later;
  later.kernelName = u"ttyUSB1"_s;
  later.socket = u"1-2"_s;
  later.address = 3;
  const QString entry = byPathEntry ? test::FakeSystem::byPathName(first) : u"/dev/ttyUSB0"_s;
  test::writeAll(fx.settingsPath(), "ComPortIndex=2\n[Ports]\nCOM3=" + entry.toUtf8() + "\nCOM4=/dev/ttyUSB1\n");
  fx.store = std::make_unique<PortChoiceStore>(fx.settingsPath());
  TForm1& w = fx.open();

  const QString tip = w.ComboBox1->itemData(2, Qt::ToolTipRole).toString();
  QStringList expected{entry};
  if (byPathEntry) expected << u"指向 /dev/ttyUSB0"_s;
  expected << u"by-path: "_s + test::FakeSystem::byPathName(first) << u"by-id: "_s + test::FakeSystem::byIdName(first);
  QCOMPARE(tip, expected.join(u'\n'));
  QCOMPARE(w.Label18->toolTip(), u"COM3 → "_s + tip);
  QCOMPARE(w.ComboBox1->itemData(3, Qt::ToolTipRole).toString(), u"/dev/ttyUSB1"_s);
  QCOMPARE(w.ComboBox1->itemData(0, Qt::ToolTipRole).toString(), u"/dev/ttyS0"_s);

  system.addAdapter(later);
  w.ComboBox1->showPopup();
  QVERIFY(w.ComboBox1->view()->isVisible());
  w.ComboBox1->hidePopup();
  QCOMPARE(w.ComboBox1->itemData(3, Qt::ToolTipRole).toString(),
           u"/dev/ttyUSB1\nby-path: %1\nby-id: %2"_s.arg(test::FakeSystem::byPathName(later),
                                                         test::FakeSystem::byIdName(later)));
  QVERIFY(fx.prompter.warnings.isEmpty());
}

// The station's slot editor shows them too: for each slot, whether it is
// given by a stable name, a node or a COM name, and for a slot added there.
void PortChoiceTest::stableNamesInSlotEditor() {
  test::WindowFixture fx;
  test::FakeSystem system;
  qputenv("ZELBRIX_SYSROOT", QFile::encodeName(system.root()));
  test::FakeAdapter first;
  first.serial = u"A1"_s;
  system.addAdapter(first);
  test::FakeAdapter second;
  second.kernelName = u"ttyUSB1"_s;
  second.socket = u"1-2"_s;
  second.address = 3;
  system.addAdapter(second);
  const QString byPath = test::FakeSystem::byPathName(first);
  test::writeAll(fx.settingsPath(), "[Ports]\nCOM4=/dev/ttyUSB1\n");
  fx.store = std::make_unique<PortChoiceStore>(fx.settingsPath());
  const QString missing = fx.path(u"no-such-tty"_s);
  StationWindow station(fx.prompter, *fx.store);
  QString error;
  StationRefusal refusal;
  QVERIFY2(station.station().setPorts({byPath, u"COM4"_s}, &refusal), qPrintable(refusal.english()));

  auto namesOf = [](const test::FakeAdapter& adapter) {
    return u"by-path: %1\nby-id: %2"_s.arg(test::FakeSystem::byPathName(adapter), test::FakeSystem::byIdName(adapter));
  };
  QStringList tips;
  QString offered;
  fx.prompter.onModal = [&](QDialog& dialog) {
    auto& slotsDialog = static_cast<StationSlotsDialog&>(dialog);
    slotsDialog.portEdit->setEditText(missing);
    slotsDialog.addButton->click();
    for (int i = 0; i < slotsDialog.slotList->count(); ++i) tips << slotsDialog.slotList->item(i)->toolTip();
    offered = slotsDialog.portEdit->itemData(3, Qt::ToolTipRole).toString();
    slotsDialog.reject();
  };
  station.slotsButton->click();
  QCOMPARE(tips, (QStringList{byPath + u"\n指向 /dev/ttyUSB0\n"_s + namesOf(first),
                              u"/dev/ttyUSB1\n"_s + namesOf(second), missing}));
  QCOMPARE(offered, u"/dev/ttyUSB1\n"_s + namesOf(second));
  QVERIFY(fx.prompter.warnings.isEmpty());
}

void PortChoiceTest::damagedSettingsFileIsRewritten_data() {
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<int>("index");        // selected at start-up
  QTest::addColumn<int>("warnedAtStart");  // start-up stores the fallback choice
  QTest::newRow("binary junk") << QByteArray("ComPortIndex=4\n\x01\x02\xff\xfe junk\n[Ports]\nCOM9=/tmp/x\n") << 4
                               << 0;
  QTest::newRow("unclosed section") << QByteArray("ComPortIndex=4\n[Ports\nCOM9=/tmp/x\n") << 4 << 0;
  // The length is given because the data contains a null byte, where a plain string constructor
  // would stop: five raw bytes and "junk" make 9.
  QTest::newRow("no index left") << QByteArray("\x01\x02\xff\xfe\x00junk", 9) << 0 << 1;
}

void PortChoiceTest::damagedSettingsFileIsRewritten() {
  QFETCH(QByteArray, content);
  QFETCH(int, index);
  QFETCH(int, warnedAtStart);
  test::WindowFixture fx;
  test::writeAll(fx.settingsPath(), content);
  fx.store = std::make_unique<PortChoiceStore>(fx.settingsPath());
  TForm1& w = fx.open();
  QCOMPARE(w.ComboBox1->currentIndex(), index);
  QCOMPARE(fx.prompter.warnings.size(), warnedAtStart);
  w.show();
  fx.prompter.onModal = [](QDialog& dialog) { dialog.findChild<QPushButton*>(u"Button2"_s)->click(); };
  w.close();
  QVERIFY(!w.isVisible());

  // Said once, as stored, with what became of the file.
  QCOMPARE(fx.prompter.warnings, QStringList{u"port 的選擇已儲存，但設定檔必須重新寫入。"_s});
  QVERIFY(fx.prompter.warningDetails[0].contains(u"已損壞"_s));
  QVERIFY(fx.prompter.warningDetails[0].contains(u"已重新寫入"_s));
  QVERIFY(test::readAll(fx.settingsPath()).contains("ComPortIndex=" + QByteArray::number(index)));
}

void PortChoiceTest::defaultDevicePaths() {
  QTemporaryDir dir;
  PortChoiceStore store(dir.filePath(u"s.ini"_s));
  QCOMPARE(portNameFor(-1), u"COM0"_s);
  QCOMPARE(portNameFor(17), u"COM18"_s);
  // COM0 stands for no selection and has no device.
  QCOMPARE(store.devicePath(u"COM0"_s), QString());
#ifdef Q_OS_WIN
  QCOMPARE(store.devicePath(u"COM12"_s), u"COM12"_s);
#else
  QCOMPARE(store.devicePath(u"COM1"_s), u"/dev/ttyS0"_s);
  // Without a [Ports] entry the device number is the port number less one: COM12 gives ttyS11.
  QCOMPARE(store.devicePath(u"COM12"_s), u"/dev/ttyS11"_s);
#endif
}

// Supplies main() with an application object. The moc include after it is needed because the
// Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(PortChoiceTest)
#include "tst_port_choice.moc"
