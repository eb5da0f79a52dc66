// The command library in the editor: nothing read at start-up; Insert from
// Library writing a command and its count into the shown key as one undo
// step, with the line settings when the user takes the offer; the line
// under the grid and the sheet naming the command a key sends; a try that
// got the expected reply marking the command tested; Add to Library; and
// the files left out named in the window's footer.
#include <QComboBox>
#include <QDate>
#include <QTest>

#include "app/library_add_dialog.h"
#include "app/library_dialog.h"
#include "app/try_window.h"
#include "link/library_reader.h"
#include "test_support.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

class LibraryWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
  void startUpReadsNoLibrary();
  void insertIsOneUndoStep();
  void lineSettingsOffer();
  void keypadCannotSendAtTheMakersRate();
  void lineUnderGridAndSheetNameTheCommand();
  void triedCommandCanBeMarked();
  void addToLibrary();
  void filesLeftOutInFooter();
  void reopenedAfterTheLibraryChanged();
};

namespace {

// The user picks an item as with the keyboard: the list's change handler runs.
void pick(QComboBox* list, const QString& text) {
  const int index = list->findText(text);
  QVERIFY2(index >= 0, qPrintable(text));
  list->setFocus();
  while (list->currentIndex() < index) QTest::keyClick(list, Qt::Key_Down);
  while (list->currentIndex() > index) QTest::keyClick(list, Qt::Key_Up);
}

// The window over the shipped library, a site folder and a personal one of
// the fixture's own, on key `key` (1 to 9).
TForm1& openOn(test::WindowFixture& fx, int key) {
  TForm1& w = fx.open();
  w.useLibraryFolders({{LibraryPlace::Shipped, CommandLibrary::shippedFolder()},
                       {LibraryPlace::Site, fx.path(u"site"_s)},
                       {LibraryPlace::Personal, fx.path(u"personal"_s)}});
  QDir().mkpath(fx.path(u"site"_s));
  w.show();
  if (!QTest::qWaitForWindowActive(&w)) qFatal("the window did not become active");
  w.SpeedButtons[std::size_t(key - 1)]->click();
  return w;
}

// The command line's entry, typed and entered.
void enter(TForm1& w, const QString& command) {
  QLineEdit* line = w.commandLine().CommandLine1;
  line->setFocus();
  line->selectAll();
  QTest::keyClicks(line, command);
  QTest::keyClick(line, Qt::Key_Return);
}

LibraryDialog& libraryFor(TForm1& w, const QString& words, const QString& id) {
  w.openLibrary();
  LibraryDialog& dialog = *w.libraryDialog();
  dialog.searchEdit->setText(words);
  if (!dialog.pick(id)) qFatal("%s is not found by '%s'", qPrintable(id), qPrintable(words));
  return dialog;
}

void choose(LibraryDialog& dialog, const QString& parameter, const QString& value) {
  auto* list = dialog.findChild<QComboBox*>(u"param_"_s + parameter);
  QVERIFY(list);
  pick(list, value);
}

QString keyHex(const FlashImage& image, int key) { return commandHex(keypadBytes(image, key)); }

}  // namespace

void LibraryWindowTest::startUpReadsNoLibrary() {
  test::WindowFixture fx;
  QVERIFY(!fx.open().libraryRead());
  TForm1& w = openOn(fx, 1);
  QVERIFY(!w.libraryRead());
  // The first command shown is the first use.
  enter(w, u"02 00 00 00 00 02"_s);
  QVERIFY(w.libraryRead());
}

void LibraryWindowTest::insertIsOneUndoStep() {
  test::WindowFixture fx;
  TForm1& w = openOn(fx, 3);
  LibraryDialog& dialog = libraryFor(w, u"nec input"_s, u"nec-projector/input"_s);
  choose(dialog, u"input"_s, u"HDMI1"_s);
  QCOMPARE(dialog.titleLabel->text(), u"NEC projectors › Input HDMI1"_s);
  QCOMPARE(dialog.hexLabel->text(), u"02 03 00 00 02 01 A1 A9"_s);
  QCOMPARE(dialog.countLabel->text(), u"8"_s);
  QCOMPARE(dialog.checksumLabel->text(), u"檢查碼：A9（第 1–7 個 byte 的 sum）"_s);
  QVERIFY(dialog.fromLabel->text().startsWith(u"內建，"_s));
  QCOMPARE(dialog.insertButton->text(), u"插入到 K3"_s);

  QTest::mouseClick(dialog.insertButton, Qt::LeftButton);
  QCOMPARE(w.Edit1->text(), u"8"_s);
  QCOMPARE(w.CellEdits[6]->text(), u"A1"_s);
  QCOMPARE(keyHex(w.collectedImage(), 2), u"02 03 00 00 02 01 A1 A9"_s);
  QCOMPARE(w.Undo1->text(), u"復原：K3：NEC projectors › Input HDMI1"_s);
  w.Undo1->trigger();
  QCOMPARE(w.Edit1->text(), u"0"_s);
  QCOMPARE(w.CellEdits[0]->text(), u"00"_s);
  QCOMPARE(w.Undo1->text(), u"復原"_s);
  w.Redo1->trigger();
  QCOMPARE(keyHex(w.collectedImage(), 2), u"02 03 00 00 02 01 A1 A9"_s);
  QCOMPARE(fx.prompter.unexpectedDialogs, 0);
}

void LibraryWindowTest::lineSettingsOffer() {
  test::WindowFixture fx;
  TForm1& w = openOn(fx, 1);
  enter(w, u"\"PWR ON\\r\""_s);  // K1 holds a command; the image is at 2400 8N1
  w.SpeedButtons[2]->click();
  LibraryDialog& dialog = libraryFor(w, u"nec power on"_s, u"nec-projector/power-on"_s);
  QVERIFY(dialog.lineNote->isVisible());
  QCOMPARE(dialog.lineNote->text(),
           u"這個指令的通訊設定是 38400 8N1（也可 9600 8N1, 19200 8N1, 4800 8N1, 115200 8N1），影像的是 2400 8N1。 "
           u"通訊設定由所有按鍵共用：K1 已有指令。"_s);
  QCOMPARE(dialog.lineCheck->text(), u"一併把影像的通訊設定改成 38400 8N1"_s);
  dialog.lineCheck->click();
  QTest::mouseClick(dialog.insertButton, Qt::LeftButton);
  QCOMPARE(w.ComboBox3->currentText(), u"38400"_s);
  QCOMPARE(keyHex(w.collectedImage(), 2), u"02 00 00 00 00 02"_s);
  // Now the settings agree: nothing more to offer.
  QVERIFY(!dialog.lineNote->isVisible());
  QVERIFY(!dialog.lineCheck->isVisible());
  // The settings and the command are one step.
  w.Undo1->trigger();
  QCOMPARE(w.ComboBox3->currentText(), u"2400"_s);
  QCOMPARE(keyHex(w.collectedImage(), 2), QString());
  QCOMPARE(keyHex(w.collectedImage(), 0), u"50 57 52 20 4F 4E 0D"_s);

  // Without the box ticked, the settings stay.
  QVERIFY(dialog.lineCheck->isVisible());
  QVERIFY(!dialog.lineCheck->isChecked());
  QTest::mouseClick(dialog.insertButton, Qt::LeftButton);
  QCOMPARE(w.ComboBox3->currentText(), u"2400"_s);
  QCOMPARE(keyHex(w.collectedImage(), 2), u"02 00 00 00 00 02"_s);
}

void LibraryWindowTest::keypadCannotSendAtTheMakersRate() {
  test::WindowFixture fx;
  TForm1& w = openOn(fx, 2);
  test::writeAll(fx.path(u"site/odd.json"_s),
                 "{\"format\": 1, \"id\": \"odd-display\", \"maker\": \"Odd\", \"family\": \"displays\", \"category\": \"display\","
                 " \"line\": {\"bit_rate\": 14400, \"parity\": \"none\", \"data_bits\": 8, \"stop_bits\": 1},"
                 " \"source\": {\"title\": \"Odd guide\"}, \"commands\": [{\"id\": \"on\", \"name\": \"On\", \"bytes\": \"text:ON\\r\"}]}");
  LibraryDialog& dialog = libraryFor(w, u"odd"_s, u"odd-display/on"_s);
  QCOMPARE(dialog.lineNote->text(), u"這個指令的通訊設定是 14400 8N1，影像的是 2400 8N1。 鍵盤無法以 14400 8N1 送出。"_s);
  QVERIFY(!dialog.lineCheck->isVisible());
  QVERIFY(dialog.fromLabel->text().startsWith(u"站點，"_s));
}

void LibraryWindowTest::lineUnderGridAndSheetNameTheCommand() {
  test::WindowFixture fx;
  TForm1& w = openOn(fx, 1);
  pick(w.ComboBox3, u"38400"_s);
  enter(w, u"02 00 00 00 00 02"_s);
  QCOMPARE(w.commandLine().CountNote1->text(), u"= NEC projectors › Power On"_s);
  // Other settings: not the command the library knows.
  pick(w.ComboBox3, u"2400"_s);
  QCOMPARE(w.commandLine().CountNote1->text(), QString());
  pick(w.ComboBox3, u"9600"_s);  // one of the alternatives NEC lists
  QCOMPARE(w.commandLine().CountNote1->text(), u"= NEC projectors › Power On"_s);
  // A count that disagrees is said first.
  w.Edit1->setText(u"7"_s);
  QVERIFY(w.commandLine().CountNote1->text().startsWith(u"K1 送出 7 個 byte"_s));
  w.Edit1->setText(u"6"_s);

  const QString pdf = fx.path(u"sheet.pdf"_s);
  fx.prompter.fileAnswers.push_back(pdf);
  w.ExportSheet1->trigger();
  QVERIFY2(test::pdfText(pdf).contains(test::bare(u"= NEC projectors › Power On"_s)), qPrintable(test::pdfText(pdf)));
}

void LibraryWindowTest::triedCommandCanBeMarked() {
  test::WindowFixture fx;
  TForm1& w = openOn(fx, 1);
  // A site's own copy of the family, which it may write.
  const QString site = fx.path(u"site/nec-projector.json"_s);
  test::writeAll(site, test::readAll(CommandLibrary::shippedFolder() + u"/nec-projector.json"_s));
  LibraryDialog& dialog = libraryFor(w, u"nec power off"_s, u"nec-projector/power-off"_s);
  QVERIFY(dialog.fromLabel->text().startsWith(u"站點，"_s));
  QTest::mouseClick(dialog.insertButton, Qt::LeftButton);
  QTest::mouseClick(dialog.tryButton, Qt::LeftButton);
  TryWindow* tryWindow = w.tryWindow();
  QVERIFY(tryWindow && tryWindow->isVisible());
  QWidget* row = dialog.findChild<QWidget*>(u"triedRow"_s);

  TryReport report;
  report.request.key = 0;
  report.request.bytes = keypadBytes(w.collectedImage(), 0);
  report.result = TryResult::Ok;
  report.reply = {0xA2, 0x01, 0x01, 0x00, 0x02, 0x00, 0x00, 0xA6};  // the projector refused it
  emit tryWindow->tryEnded(report);
  QVERIFY(!row->isVisible());
  report.reply = {0x22, 0x01, 0x01, 0x00, 0x00, 0x24};
  emit tryWindow->tryEnded(report);
  QVERIFY(row->isVisible());
  QCOMPARE(dialog.triedLabel->text(), u"K1 試送得到預期的回應（22 01 01 00 00 24）。"_s);

  dialog.testedByEdit->setText(u"J. Chen"_s);
  dialog.testedModelEdit->setText(u"NP-P474W"_s);
  QTest::mouseClick(dialog.markTestedButton, Qt::LeftButton);
  const QString today = QDate::currentDate().toString(Qt::ISODate);
  const LibraryRead read = readLibraryText(test::readAll(site));
  QVERIFY(read.family);
  const auto& commands = read.family->commands;
  const auto off = std::ranges::find_if(commands, [](const LibraryCommand& c) { return c.id == u"power-off"_s; });
  QVERIFY(off != commands.end() && off->tested);
  QCOMPARE(off->tested->text(), u"由 J. Chen 於 %1 用 NP-P474W"_s.arg(today));
  QCOMPARE(dialog.testedLabel->text(), u"由 J. Chen 於 %1 用 NP-P474W"_s.arg(today));
  QVERIFY(!row->isVisible());
  QCOMPARE(fx.prompter.informations.size(), 1);
  QVERIFY(fx.prompter.warnings.isEmpty());
}

void LibraryWindowTest::addToLibrary() {
  test::WindowFixture fx;
  TForm1& w = openOn(fx, 2);
  pick(w.ComboBox3, u"9600"_s);
  enter(w, u"\"PWR ON\\r\""_s);
  fx.prompter.onModal = [](QDialog& shown) {
    auto& dialog = dynamic_cast<LibraryAddDialog&>(shown);
    QVERIFY(dialog.folderList->currentText().startsWith(u"個人"_s));
    dialog.makerEdit->setText(u"Acme"_s);
    dialog.familyEdit->setText(u"projectors"_s);
    dialog.nameEdit->setText(u"Power On"_s);
    dialog.titleEdit->setText(u"Acme AP-100 guide"_s);
    QCOMPARE(dialog.commandLabel->text(), u"50 57 52 20 4F 4E 0D"_s);
    QCOMPARE(dialog.lineLabel->text(), u"9600 bit/s，8 個 data bit，無 parity，1 個 stop bit"_s);
    dialog.buttons->button(QDialogButtonBox::Save)->click();
  };
  w.AddToLibrary1->trigger();
  const QString saved = fx.path(u"personal/acme-projectors.json"_s);
  QVERIFY(QFileInfo::exists(saved));
  QCOMPARE(fx.prompter.informations, QStringList{u"acme-projectors/power-on 已存入 %1。"_s.arg(saved)});
  QCOMPARE(w.commandLine().CountNote1->text(), u"= Acme projectors › Power On"_s);

  // The same name again is refused in the dialog, which stays open.
  const QByteArray before = test::readAll(saved);
  QString refusal;
  fx.prompter.onModal = [&refusal](QDialog& shown) {
    auto& dialog = dynamic_cast<LibraryAddDialog&>(shown);
    dialog.makerEdit->setText(u"Acme"_s);
    dialog.familyEdit->setText(u"projectors"_s);
    dialog.nameEdit->setText(u"Power On"_s);
    dialog.buttons->button(QDialogButtonBox::Save)->click();
    QVERIFY(dialog.isVisible());
    refusal = dialog.errorLabel->text();
    dialog.buttons->button(QDialogButtonBox::Cancel)->click();
  };
  w.AddToLibrary1->trigger();
  QCOMPARE(refusal, u"%1 已經有 power-on：請給指令另一個名稱"_s.arg(saved));
  QCOMPARE(test::readAll(saved), before);
  QCOMPARE(fx.prompter.informations.size(), 1);
}

void LibraryWindowTest::filesLeftOutInFooter() {
  test::WindowFixture fx;
  TForm1& w = openOn(fx, 1);
  test::writeAll(fx.path(u"site/broken.json"_s), "{\n  \"format\": 1\n  \"id\": \"x\"\n}\n");
  w.openLibrary();
  LibraryDialog& dialog = *w.libraryDialog();
  QVERIFY(dialog.problemsLabel->isVisible());
  // Qt's own words for the fault follow, in its translation where installed.
  QVERIFY2(dialog.problemsLabel->text().startsWith(
               u"無法載入的指令庫檔案：\n%1:3:3: 不是 JSON："_s.arg(fx.path(u"site/broken.json"_s))),
           qPrintable(dialog.problemsLabel->text()));
  // The rest loads.
  dialog.searchEdit->setText(u"nec"_s);
  QVERIFY(dialog.entry());
}

void LibraryWindowTest::reopenedAfterTheLibraryChanged() {
  test::WindowFixture fx;
  TForm1& w = openOn(fx, 1);
  LibraryDialog& dialog = libraryFor(w, u"nec power on"_s, u"nec-projector/power-on"_s);
  dialog.close();
  // A file of the site changes while the window is closed, and a command
  // is added from the editor: both read the library again.
  test::writeAll(fx.path(u"site/acme.json"_s),
                 "{\"format\": 1, \"id\": \"acme\", \"maker\": \"Acme\", \"family\": \"displays\", \"category\": \"display\","
                 " \"line\": {\"bit_rate\": 9600, \"parity\": \"none\", \"data_bits\": 8, \"stop_bits\": 1},"
                 " \"source\": {\"title\": \"Acme guide\"}, \"commands\": [{\"id\": \"on\", \"name\": \"On\", \"bytes\": \"text:ON\\r\"}]}");
  w.openLibrary();
  QCOMPARE(dialog.entry()->id(), u"nec-projector/power-on"_s);
  dialog.close();
  enter(w, u"\"PWR ON\\r\""_s);
  fx.prompter.onModal = [](QDialog& shown) {
    auto& add = dynamic_cast<LibraryAddDialog&>(shown);
    add.makerEdit->setText(u"Acme"_s);
    add.familyEdit->setText(u"projectors"_s);
    add.nameEdit->setText(u"Power On"_s);
    add.titleEdit->setText(u"Acme guide"_s);
    add.buttons->button(QDialogButtonBox::Save)->click();
  };
  w.AddToLibrary1->trigger();
  w.openLibrary();
  QCOMPARE(dialog.entry()->id(), u"nec-projector/power-on"_s);
  dialog.searchEdit->setText(u"acme"_s);
  QCOMPARE(dialog.entry()->id(), u"acme/on"_s);
}

QTEST_MAIN(LibraryWindowTest)
#include "tst_library_window.moc"
