// Opening and saving image files, the overwrite question and the question on
// leaving, over temporary folders.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "files/image_file.h"
#include "image/image_report.h"
#include "image/key_cells.h"
#include "link/device_protocol.h"
#include "test_support.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

namespace {

// The image every test starts from; block 0's parity index is valid so that
// a refresh leaves it as it is.
FlashImage startImage() {
  FlashImage image = test::patternImage(3);
  image[0] = 1;
  image[kModeFlagsOffset] = FlagNineKeys | 0xC0;
  return image;
}

QByteArray fileImage(int size) {
  FlashImage image = test::patternImage(9);
  image[0] = 2;
  image[kModeFlagsOffset] = FlagNineKeys;
  QByteArray bytes = test::bytesOf(image);
  while (bytes.size() < size) bytes.append(char(0x5A));
  return bytes.left(size);
}

// A name so long that no temporary file can be made beside it: the one
// write failure that even root meets.
QString longName(const QString& dir) { return dir + u"/"_s + QString(250, u'n') + u".232"_s; }

void refreshFrom(TForm1& w, const FlashImage& image) {
  w.flashImage = image;
  w.refreshFromImage();
}

QPushButton* button(QDialog& dialog, const char16_t* name) {
  return dialog.findChild<QPushButton*>(QString::fromUtf16(name));
}

}  // namespace

class ImageFilesTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

  void dialogsAsDesigned();
  void openLoadsWholeImage();
  void cancelledOpenKeepsEdits();
  void refusedOpenKeepsEverything_data();
  void refusedOpenKeepsEverything();

  void saveWritesWholeImageWithWindowState();
  void untouchedBytesSurviveOpenEditSave();
  void saveAsNewFile();
  void saveAsAddsFilterExtension_data();
  void saveAsAddsFilterExtension();
  void saveAsOntoExistingFile_data();
  void saveAsOntoExistingFile();
  void saveButtonFollowsOpenedFile();
  void failedWritesKeepOldFileAndState_data();
  void failedWritesKeepOldFileAndState();
  void writableFileInLockedFolderIsSavedInPlace();
  void recentFiles();
  void sheetOfTheWindowsImage_data();
  void sheetOfTheWindowsImage();

  void leavingWithoutOpenedFile();
  void stayingKeepsWindow_data();
  void stayingKeepsWindow();
  void saveAndLeaveWritesCaptionFile();
  void saveAndLeaveAfterSaveAsWithoutOpen();
  void failedSaveOnLeavingKeepsWindow();
  void failedPortStoreStillLeaves();
  void leavingDuringRun_data();
  void leavingDuringRun();
};

void ImageFilesTest::dialogsAsDesigned() {
  test::WindowFixture fx;
  TForm1& w = fx.open();
  QCOMPARE(w.Form2->windowTitle(), u"警告"_s);
  QCOMPARE(w.Form2->size(), QSize(242, 128));
  QCOMPARE(w.Form2->Button1->text(), u"確認"_s);
  QCOMPARE(w.Form2->Button1->geometry(), QRect(40, 88, 65, 33));
  QCOMPARE(w.Form2->Button2->text(), u"放棄"_s);
  QCOMPARE(w.Form2->Button2->geometry(), QRect(136, 88, 65, 33));
  QCOMPARE(w.Form2->Button1->nextInFocusChain(), w.Form2->Button2);
  QVERIFY(!w.Form2->isVisible());

  QCOMPARE(w.Form3->windowTitle(), u"警告"_s);
  QCOMPARE(w.Form3->size(), QSize(292, 130));
  QCOMPARE(w.Form3->Label1->text(), u" 確定要離開嗎 ?"_s);
  QCOMPARE(w.Form3->Label1->geometry(), QRect(8, 16, 249, 41));
  const std::tuple<QPushButton*, const char16_t*, QRect> buttons[] = {
      {w.Form3->Button1, u"存檔並離開", {8, 80, 105, 33}},
      {w.Form3->Button2, u"離開", {128, 80, 65, 33}},
      {w.Form3->Button3, u"放棄", {208, 80, 65, 33}}};
  for (const auto& [b, text, geometry] : buttons) {
    QCOMPARE(b->text(), QString::fromUtf16(text));
    QCOMPARE(b->geometry(), geometry);
    QVERIFY(!b->isDefault() && !b->autoDefault());  // Enter picks no answer
  }
}

void ImageFilesTest::openLoadsWholeImage() {
  test::WindowFixture fx;
  TForm1& w = fx.open();
  refreshFrom(w, startImage());
  const QString path = fx.path(u"keys.232"_s);
  const QByteArray expected = fileImage(kImageSize);
  test::writeAll(path, expected);
  w.CellEdits[0]->setText(u"EE"_s);

  fx.prompter.fileAnswers.push_back(path);
  fx.prompter.saveAnswers.push_back(SaveAnswer::Discard);  // the edits above are not saved
  w.Open1->trigger();

  QCOMPARE(test::bytesOf(w.flashImage), expected);
  QCOMPARE(fx.prompter.shownFilters, QStringList{u"*.232"_s});
  QCOMPARE(w.windowTitle(), u"Tavrel - keys.232[*]"_s);
  QCOMPARE(w.ImagePath, path);
  QCOMPARE(w.FileOpened, 1);
  QVERIFY(w.Save1->isEnabled());
  // The window shows the image now held.
  QCOMPARE(w.CellEdits[0]->text(), ByteToHex(std::uint8_t(expected[kKeyDataOffset])));
  QCOMPARE(w.ComboBox4->currentIndex(), int(expected[0]));
  QVERIFY(fx.prompter.warnings.isEmpty());
}

void ImageFilesTest::cancelledOpenKeepsEdits() {
  test::WindowFixture fx;
  TForm1& w = fx.open();
  refreshFrom(w, startImage());
  w.ComboBox4->setCurrentIndex(2);
  w.CellEdits[1]->setText(u"EE"_s);
  w.Edit1->setText(u"42"_s);
  fx.prompter.fileAnswers.push_back(std::nullopt);
  w.BitBtn1->click();
  QCOMPARE(w.flashImage, startImage());
  QCOMPARE(w.ComboBox4->currentIndex(), 2);
  QCOMPARE(w.CellEdits[1]->text(), u"EE"_s);
  QCOMPARE(w.Edit1->text(), u"42"_s);
  QCOMPARE(w.windowTitle(), u"Tavrel ZELBRIX[*]"_s);
  QVERIFY(w.ImagePath.isEmpty());
  QCOMPARE(w.FileOpened, 0);
  QVERIFY(!w.Save1->isEnabled());
}

void ImageFilesTest::refusedOpenKeepsEverything_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("reason");
  // An image file holds exactly the image; anything else would open as a
  // mix of two images.
  QTest::newRow("empty") << u"empty.232"_s << u"它有 0 個 byte；影像是 2048 個 byte"_s;
  QTest::newRow("100 bytes") << u"short.232"_s << u"它有 100 個 byte；影像是 2048 個 byte"_s;
  QTest::newRow("3000 bytes") << u"long.232"_s << u"它有 3000 個 byte；影像是 2048 個 byte"_s;
  QTest::newRow("missing file") << u"typed-name.232"_s << u"No such file"_s;
  QTest::newRow("folder") << u"folder.232"_s << u"不是一般檔案：它是資料夾"_s;
  // Neither may block the editor: a FIFO without a writer, an endless device.
  QTest::newRow("fifo") << u"fifo.232"_s << u"不是一般檔案"_s;
  QTest::newRow("device node") << u"/dev/zero"_s << u"不是一般檔案"_s;
}

void ImageFilesTest::refusedOpenKeepsEverything() {
  QFETCH(QString, name);
  QFETCH(QString, reason);
  test::WindowFixture fx;
  TForm1& w = fx.open();
  test::writeAll(fx.path(u"empty.232"_s), {});
  test::writeAll(fx.path(u"short.232"_s), fileImage(100));
  test::writeAll(fx.path(u"long.232"_s), fileImage(3000));
  QDir(fx.dir.path()).mkdir(u"folder.232"_s);
  QCOMPARE(::mkfifo(QFile::encodeName(fx.path(u"fifo.232"_s)).constData(), 0600), 0);
  const QString first = fx.path(u"first.232"_s);
  test::writeAll(first, fileImage(kImageSize));
  fx.prompter.fileAnswers.push_back(first);
  w.Open1->trigger();
  const FlashImage before = w.flashImage;
  w.CellEdits[2]->setText(u"EE"_s);
  w.Edit1->setText(u"42"_s);
  w.ComboBox5->setCurrentIndex(1);

  fx.prompter.fileAnswers.push_back(QDir::isAbsolutePath(name) ? name : fx.path(name));
  w.Open1->trigger();
  QCOMPARE(fx.prompter.warnings.size(), 1);
  QVERIFY(fx.prompter.warnings[0].contains(QFileInfo(name).fileName()));
  QVERIFY2(fx.prompter.warnings[0].contains(reason), qPrintable(fx.prompter.warnings[0]));
  QCOMPARE(w.flashImage, before);
  QCOMPARE(w.ImagePath, first);
  QVERIFY(w.Save1->isEnabled());
  QCOMPARE(w.windowTitle(), u"Tavrel - first.232[*]"_s);
  QCOMPARE(w.FileOpened, 1);
  // Not refreshed: what was typed and not yet stored is still there.
  QCOMPARE(w.CellEdits[2]->text(), u"EE"_s);
  QCOMPARE(w.Edit1->text(), u"42"_s);
  QCOMPARE(w.ComboBox5->currentIndex(), 1);
}

void ImageFilesTest::saveWritesWholeImageWithWindowState() {
  test::WindowFixture fx;
  TForm1& w = fx.open();
  const QString path = fx.path(u"keys.IR"_s);
  test::writeAll(path, fileImage(kImageSize));
  fx.prompter.fileAnswers.push_back(path);
  w.Open1->trigger();
  w.SpeedButtons[3]->click();
  w.CellEdits[7]->setText(u"C3"_s);  // never stored before the save
  w.Edit1->setText(u"17"_s);
  w.ComboBox3->setCurrentIndex(4);
  w.Save1->trigger();

  const QByteArray saved = test::readAll(path);
  QCOMPARE(saved.size(), kImageSize);
  QCOMPARE(std::uint8_t(saved[imageOffset(3, kKeyDataOffset + 7)]), std::uint8_t(0xC3));
  QCOMPARE(std::uint8_t(saved[imageOffset(3, kSendCountOffset)]), std::uint8_t(17));
  for (int block = 0; block < kKeyCount; ++block) {
    QCOMPARE(std::uint8_t(saved[imageOffset(block, kBaudReloadOffset)]), std::uint8_t(253));
    QCOMPARE(std::uint8_t(saved[imageOffset(block, kPconOffset)]), kPconDoubleRate);
  }
  QCOMPARE(saved, test::bytesOf(w.flashImage));
}

void ImageFilesTest::untouchedBytesSurviveOpenEditSave() {
  test::WindowFixture fx;
  TForm1& w = fx.open();
  const QString path = fx.path(u"full.232"_s);
  const QByteArray original = fileImage(kImageSize);
  test::writeAll(path, original);
  fx.prompter.fileAnswers.push_back(path);
  w.Open1->trigger();
  w.CellEdits[0]->setText(u"01"_s);
  w.SpeedButtons[5]->click();
  w.CellEdits[0]->setText(u"02"_s);
  w.CheckBox2->click();
  w.BitBtn2->click();

  const QByteArray saved = test::readAll(path);
  for (int block = 0; block < kBlockCount; ++block) {
    for (int offset = 0; offset < kBlockSize; ++offset) {
      const int i = imageOffset(block, offset);
      const bool untouched = block >= kKeyCount || (offset >= 7 && offset < kKeyDataOffset);
      if (untouched) QVERIFY2(saved[i] == original[i], qPrintable(u"byte %1"_s.arg(i)));
    }
  }
  QCOMPARE(std::uint8_t(saved[imageOffset(5, kKeyDataOffset)]), std::uint8_t(2));
  QCOMPARE(std::uint8_t(saved[imageOffset(0, kKeyDataOffset)]), std::uint8_t(1));
}

void ImageFilesTest::saveAsNewFile() {
  test::WindowFixture fx;
  TForm1& w = fx.open();
  const QString path = fx.path(u"new-name.232"_s);
  fx.prompter.fileAnswers.push_back(fx.path(u"new-name"_s));  // typed without the extension
  w.Saveas1->trigger();
  const QByteArray saved = test::readAll(path);
  QCOMPARE(saved.size(), kImageSize);
  // Straight after start-up: parity none, 2400 bit/s, only the 9-key flag.
  const std::uint8_t blockStart[] = {0x00, 0x00, 0x50, 0xE8, 0x00, 0x04, 0x00};
  for (int i = 0; i < kImageSize; ++i) {
    const int block = i / kBlockSize, offset = i % kBlockSize;
    const std::uint8_t expected = block < kKeyCount && offset < 7 ? blockStart[offset] : 0;
    QCOMPARE(std::uint8_t(saved[i]), expected);
  }
  QCOMPARE(w.windowTitle(), u"Tavrel - new-name.232[*]"_s);
  QCOMPARE(w.ImagePath, path);
  QVERIFY(w.Save1->isEnabled());
  QCOMPARE(w.FileOpened, 0);
  QCOMPARE(fx.prompter.shownFilters, QStringList{u"*.232"_s});

  // The toolbar's save writes into the captioned file, as the menu's Save does.
  w.CellEdits[0]->setText(u"6D"_s);
  w.BitBtn2->click();
  QCOMPARE(fx.prompter.shownFilters.size(), 1);
  QCOMPARE(fx.prompter.unexpectedDialogs, 0);
  QCOMPARE(std::uint8_t(test::readAll(path)[kKeyDataOffset]), std::uint8_t(0x6D));
}

void ImageFilesTest::saveAsAddsFilterExtension_data() {
  QTest::addColumn<QString>("filter");  // the one picked; empty: as preselected
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("written");
  QTest::newRow("232 filter") << QString() << u"lobby"_s << u"lobby.232"_s;
  QTest::newRow("IR filter") << u"*.IR (*.IR)"_s << u"lobby"_s << u"lobby.IR"_s;
  QTest::newRow("own extension") << QString() << u"lobby.bin"_s << u"lobby.bin"_s;
  QTest::newRow("other image extension") << u"*.IR (*.IR)"_s << u"lobby.232"_s << u"lobby.232"_s;
}

void ImageFilesTest::saveAsAddsFilterExtension() {
  QFETCH(QString, filter);
  QFETCH(QString, typed);
  QFETCH(QString, written);
  test::WindowFixture fx;
  TForm1& w = fx.open();
  if (!filter.isEmpty()) fx.prompter.filterChoices.push_back(filter);
  fx.prompter.fileAnswers.push_back(fx.path(typed));
  w.Saveas1->trigger();
  QCOMPARE(QDir(fx.dir.path()).entryList({u"lobby*"_s}, QDir::Files), QStringList{written});
  QCOMPARE(test::readAll(fx.path(written)).size(), kImageSize);
  QCOMPARE(w.ImagePath, fx.path(written));
  QCOMPARE(w.windowTitle(), u"Tavrel - "_s + written + u"[*]"_s);
}

void ImageFilesTest::saveAsOntoExistingFile_data() {
  QTest::addColumn<bool>("confirm");
  QTest::newRow("confirmed") << true;
  QTest::newRow("declined") << false;
}

void ImageFilesTest::saveAsOntoExistingFile() {
  QFETCH(bool, confirm);
  test::WindowFixture fx;
  TForm1& w = fx.open();
  const QString first = fx.path(u"first.232"_s);
  fx.prompter.fileAnswers.push_back(first);
  w.Saveas1->trigger();

  const QString existing = fx.path(u"existing.IR"_s);
  const QByteArray old = fileImage(300);
  test::writeAll(existing, old);
  w.CellEdits[0]->setText(u"AB"_s);
  QString label1;
  QString label2;
  fx.prompter.onModal = [&](QDialog& dialog) {
    label1 = dialog.findChild<QLabel*>(u"Label1"_s)->text();
    label2 = dialog.findChild<QLabel*>(u"Label2"_s)->text();
    button(dialog, confirm ? u"Button1" : u"Button2")->click();
  };
  fx.prompter.fileAnswers.push_back(existing);
  w.Saveas1->trigger();
  QCOMPARE(label1, u"existing.IR"_s);
  QCOMPARE(label2, u"檔案已經存在,您要覆蓋它嗎?"_s);
  QVERIFY(!w.Form2->isVisible());

  if (confirm) {
    const QByteArray saved = test::readAll(existing);
    QCOMPARE(saved.size(), kImageSize);
    QCOMPARE(std::uint8_t(saved[kKeyDataOffset]), std::uint8_t(0xAB));
    QCOMPARE(w.ImagePath, existing);
    QCOMPARE(w.windowTitle(), u"Tavrel - existing.IR[*]"_s);
  } else {
    QCOMPARE(test::readAll(existing), old);
    QCOMPARE(w.ImagePath, first);
    QCOMPARE(w.windowTitle(), u"Tavrel - first.232[*]"_s);
    w.Save1->trigger();  // still writes the file named before
    QCOMPARE(std::uint8_t(test::readAll(first)[kKeyDataOffset]), std::uint8_t(0xAB));
  }
}

void ImageFilesTest::saveButtonFollowsOpenedFile() {
  test::WindowFixture fx;
  TForm1& w = fx.open();
  const QString path = fx.path(u"opened.232"_s);
  test::writeAll(path, fileImage(kImageSize));
  fx.prompter.fileAnswers.push_back(std::nullopt);
  w.BitBtn2->click();  // no file opened: the Save As dialog
  QCOMPARE(fx.prompter.shownFilters.size(), 1);
  fx.prompter.fileAnswers.push_back(path);
  w.BitBtn1->click();
  w.CellEdits[0]->setText(u"7E"_s);
  w.BitBtn2->click();  // now a plain save
  QCOMPARE(fx.prompter.shownFilters.size(), 2);
  QCOMPARE(std::uint8_t(test::readAll(path)[kKeyDataOffset]), std::uint8_t(0x7E));
  QCOMPARE(fx.prompter.unexpectedDialogs, 0);
}

void ImageFilesTest::failedWritesKeepOldFileAndState_data() {
  QTest::addColumn<QString>("command");
  QTest::newRow("save") << u"save"_s;
  QTest::newRow("save as into a missing folder") << u"missing folder"_s;
  QTest::newRow("save as onto a folder") << u"folder"_s;
  QTest::newRow("confirmed overwrite") << u"overwrite"_s;
}

void ImageFilesTest::failedWritesKeepOldFileAndState() {
  QFETCH(QString, command);
  test::WindowFixture fx;
  TForm1& w = fx.open();
  const QString opened = longName(fx.dir.path());
  const QByteArray old = fileImage(kImageSize);
  test::writeAll(opened, old);
  fx.prompter.fileAnswers.push_back(opened);
  w.Open1->trigger();
  QCOMPARE(w.ImagePath, opened);  // a path of any length is held
  const QString caption = w.windowTitle();
  w.CellEdits[0]->setText(u"99"_s);

  QString target = opened;
  if (command == u"save") {
    w.Save1->trigger();
  } else if (command == u"missing folder") {
    target = fx.path(u"no/such/folder/x.232"_s);
    fx.prompter.fileAnswers.push_back(target);
    w.Saveas1->trigger();
  } else if (command == u"folder") {
    QDir(fx.dir.path()).mkdir(u"dir.232"_s);
    target = fx.path(u"dir.232"_s);
    fx.prompter.fileAnswers.push_back(target);
    w.Saveas1->trigger();
  } else {
    fx.prompter.onModal = [](QDialog& dialog) { button(dialog, u"Button1")->click(); };
    fx.prompter.fileAnswers.push_back(opened);
    w.Saveas1->trigger();
  }
  QCOMPARE(fx.prompter.warnings.size(), 1);
  QVERIFY(fx.prompter.warnings[0].contains(QFileInfo(target).fileName()));
  QVERIFY(fx.prompter.errors.isEmpty());
  QCOMPARE(test::readAll(opened), old);
  QCOMPARE(w.ImagePath, opened);
  QCOMPARE(w.windowTitle(), caption);
  QVERIFY(w.Save1->isEnabled());
  QStringList files = QDir(fx.dir.path()).entryList(QDir::Files);
  files.removeAll(u"settings.ini"_s);
  QCOMPARE(files, QStringList{QFileInfo(opened).fileName()});  // no stray temporary file
}

void ImageFilesTest::writableFileInLockedFolderIsSavedInPlace() {
  QTemporaryDir dir;
  QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
  const QString folder = dir.filePath(u"locked"_s);
  QVERIFY(QDir().mkpath(folder));
  const QString path = folder + u"/image.232"_s;
  test::writeAll(path, fileImage(kImageSize));
  QVERIFY(::chmod(QFile::encodeName(path).constData(), 0666) == 0);
  QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
  const FlashImage image = startImage();

  // Root may write into any folder, so the saves run as an ordinary user.
  auto saveAsUser = [&](WriteMode mode) {
    const pid_t child = ::fork();
    if (child == 0) {
      if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
      ::_exit(writeImageFile(path, image, nullptr, mode) ? 0 : 1);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  QCOMPARE(saveAsUser(WriteMode::AtomicOnly), 1);
  QCOMPARE(test::readAll(path), fileImage(kImageSize));
  QCOMPARE(saveAsUser(WriteMode::AtomicWherePossible), 0);
  QCOMPARE(test::readAll(path), test::bytesOf(image));
  ::chmod(QFile::encodeName(folder).constData(), 0755);
}

void ImageFilesTest::recentFiles() {
  test::WindowFixture fx;
  TForm1& w = fx.open();
  for (const QString& name : {u"a.232"_s, u"c.232"_s}) test::writeAll(fx.path(name), fileImage(kImageSize));
  fx.prompter.fileAnswers = {fx.path(u"a.232"_s), fx.path(u"b.232"_s), fx.path(u"c.232"_s)};
  w.Open1->trigger();
  w.Saveas1->trigger();
  w.Open1->trigger();
  QFile::remove(fx.path(u"b.232"_s));

  auto entries = [](TForm1& window) {
    emit window.RecentFiles1->aboutToShow();
    QStringList listed;
    for (QAction* a : window.RecentFiles1->actions()) listed << a->text() + (a->isEnabled() ? u""_s : u" (disabled)"_s);
    return listed;
  };
  const QStringList shown{u"&1 "_s + fx.path(u"c.232"_s), u"&2 "_s + fx.path(u"b.232"_s) + u" (disabled)"_s,
                          u"&3 "_s + fx.path(u"a.232"_s)};
  QCOMPARE(entries(w), shown);

  // Chosen, an entry opens as Open does, and goes first.
  w.RecentFiles1->actions().at(2)->trigger();
  QCOMPARE(w.ImagePath, fx.path(u"a.232"_s));
  QCOMPARE(w.windowTitle(), u"Tavrel - a.232[*]"_s);
  QCOMPARE(w.Undo1->text(), u"復原：開啟 a.232"_s);
  QCOMPARE(entries(w).first(), u"&1 "_s + fx.path(u"a.232"_s));

  // The list is in the settings file, for the next start.
  fx.window.reset();
  TForm1& next = fx.open();
  QCOMPARE(entries(next), (QStringList{u"&1 "_s + fx.path(u"a.232"_s), u"&2 "_s + fx.path(u"c.232"_s),
                                       u"&3 "_s + fx.path(u"b.232"_s) + u" (disabled)"_s}));
  QVERIFY(fx.prompter.warnings.isEmpty());
}

void ImageFilesTest::sheetOfTheWindowsImage_data() {
  QTest::addColumn<bool>("print");
  QTest::newRow("Export Sheet as PDF") << false;
  QTest::newRow("Print Sheet, to a PDF printer") << true;
}

void ImageFilesTest::sheetOfTheWindowsImage() {
  QFETCH(bool, print);
  test::WindowFixture fx;
  TForm1& w = fx.open();
  const QString image = fx.path(u"lobby.232"_s);
  test::writeAll(image, fileImage(kImageSize));
  fx.prompter.fileAnswers.push_back(image);
  w.Open1->trigger();
  w.CellEdits[0]->setText(u"7E"_s);  // typed, not yet stored: on the sheet all the same
  const FlashImage before = w.flashImage;

  const QString pdf = fx.path(u"lobby-sheet.pdf"_s);
  if (print) {
    fx.prompter.onPrint = [&](QPrinter& printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      return true;
    };
    w.PrintSheet1->trigger();
  } else {
    fx.prompter.fileAnswers.push_back(fx.path(u"lobby-sheet"_s));  // typed without the extension
    w.ExportSheet1->trigger();
  }
  QCOMPARE(w.flashImage, before);  // the sheet is made from a copy
  w.CollectSettings();
  const QString text = test::pdfText(pdf);
  QVERIFY2(text.contains(imageSha256(w.flashImage)), qPrintable(text));
  QVERIFY(text.contains(u"lobby.232"_s));
  QVERIFY(text.contains(test::bare(keyWords(w.flashImage, 0).hex)));
  QCOMPARE(fx.prompter.unexpectedDialogs, 0);
  QVERIFY(fx.prompter.warnings.isEmpty() && fx.prompter.errors.isEmpty());
}

void ImageFilesTest::leavingWithoutOpenedFile() {
  test::WindowFixture fx;
  TForm1& w = fx.open();
  w.show();
  w.ComboBox1->setCurrentIndex(4);
  bool saveEnabled = true;
  fx.prompter.onModal = [&](QDialog& dialog) {
    saveEnabled = button(dialog, u"Button1")->isEnabled();
    button(dialog, u"Button2")->click();
  };
  w.Exit1->trigger();
  QVERIFY(!saveEnabled);
  QVERIFY(!w.isVisible());
  QCOMPARE(w.Form3->ExitChoice, ExitLeave);
  QCOMPARE(fx.store->loadIndex(), std::optional<int>(4));
  QCOMPARE(QDir(fx.dir.path()).entryList({u"*.232"_s, u"*.IR"_s}, QDir::Files).size(), 0);
}

void ImageFilesTest::stayingKeepsWindow_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("give up button") << u"button"_s;
  QTest::newRow("escape") << u"escape"_s;
  QTest::newRow("title bar close") << u"close"_s;
}

void ImageFilesTest::stayingKeepsWindow() {
  QFETCH(QString, how);
  test::WindowFixture fx;
  TForm1& w = fx.open();
  w.show();
  const QString path = fx.path(u"a.232"_s);
  test::writeAll(path, fileImage(kImageSize));
  fx.prompter.fileAnswers.push_back(path);
  w.Open1->trigger();
  w.CellEdits[0]->setText(u"31"_s);
  const FlashImage before = w.flashImage;
  fx.prompter.onModal = [&](QDialog& dialog) {
    if (how == u"button") button(dialog, u"Button3")->click();
    else if (how == u"escape") QTest::keyClick(&dialog, Qt::Key_Escape);
    else dialog.close();
  };
  w.close();
  QVERIFY(w.isVisible());
  QCOMPARE(w.Form3->ExitChoice, ExitStay);
  QCOMPARE(w.flashImage, before);
  QCOMPARE(w.CellEdits[0]->text(), u"31"_s);
  QCOMPARE(test::readAll(path), fileImage(kImageSize));

  // The next request asks again, with saving now possible.
  bool saveEnabled = false;
  fx.prompter.onModal = [&](QDialog& dialog) {
    saveEnabled = button(dialog, u"Button1")->isEnabled();
    button(dialog, u"Button3")->click();
  };
  w.Exit1->trigger();
  QVERIFY(saveEnabled);
  QVERIFY(w.isVisible());
}

void ImageFilesTest::saveAndLeaveWritesCaptionFile() {
  test::WindowFixture fx;
  TForm1& w = fx.open();
  w.show();
  const QString a = fx.path(u"A.232"_s);
  const QString b = fx.path(u"B.232"_s);
  test::writeAll(a, fileImage(kImageSize));
  fx.prompter.fileAnswers.push_back(a);
  w.Open1->trigger();
  fx.prompter.fileAnswers.push_back(b);
  w.Saveas1->trigger();
  w.CellEdits[9]->setText(u"D4"_s);
  w.ComboBox6->setCurrentIndex(1);
  fx.prompter.onModal = [](QDialog& dialog) { button(dialog, u"Button1")->click(); };
  w.close();
  QVERIFY(!w.isVisible());
  QCOMPARE(test::readAll(a), fileImage(kImageSize));  // A keeps its content
  const QByteArray saved = test::readAll(b);
  QCOMPARE(saved.size(), kImageSize);
  QCOMPARE(std::uint8_t(saved[kKeyDataOffset + 9]), std::uint8_t(0xD4));
  QVERIFY(saved[kModeFlagsOffset] & FlagTwoStopBits);
  QCOMPARE(fx.store->loadIndex(), std::optional<int>(0));
}

void ImageFilesTest::saveAndLeaveAfterSaveAsWithoutOpen() {
  test::WindowFixture fx;
  TForm1& w = fx.open();
  w.show();
  const QString path = fx.path(u"new.232"_s);
  fx.prompter.fileAnswers.push_back(path);
  w.Saveas1->trigger();
  QCOMPARE(w.FileOpened, 0);
  w.CellEdits[4]->setText(u"C3"_s);
  bool saveEnabled = false;
  fx.prompter.onModal = [&](QDialog& dialog) {
    saveEnabled = button(dialog, u"Button1")->isEnabled();
    button(dialog, u"Button1")->click();
  };
  w.close();
  QVERIFY(saveEnabled);
  QVERIFY(!w.isVisible());
  QCOMPARE(std::uint8_t(test::readAll(path)[kKeyDataOffset + 4]), std::uint8_t(0xC3));
}

void ImageFilesTest::failedSaveOnLeavingKeepsWindow() {
  test::WindowFixture fx;
  TForm1& w = fx.open();
  w.show();
  const QString path = longName(fx.dir.path());
  test::writeAll(path, fileImage(kImageSize));
  fx.prompter.fileAnswers.push_back(path);
  w.Open1->trigger();
  w.CellEdits[0]->setText(u"12"_s);
  fx.prompter.onModal = [](QDialog& dialog) { button(dialog, u"Button1")->click(); };
  w.close();
  QVERIFY(w.isVisible());
  QCOMPARE(fx.prompter.warnings.size(), 1);
  QCOMPARE(test::readAll(path), fileImage(kImageSize));
  QCOMPARE(w.CellEdits[0]->text(), u"12"_s);

  // A bad count stops the save and the leaving too, with the error shown.
  w.Edit1->setText(u"x"_s);
  w.close();
  QVERIFY(w.isVisible());
  QCOMPARE(fx.prompter.errors, QStringList{u"'x' is not a valid integer value."_s});
}

void ImageFilesTest::failedPortStoreStillLeaves() {
  test::WindowFixture fx;
  // A settings file below a plain file can never be written.
  test::writeAll(fx.path(u"plain"_s), "x");
  fx.store = std::make_unique<PortChoiceStore>(fx.path(u"plain/settings.ini"_s));
  TForm1& w = fx.open();
  QCOMPARE(fx.prompter.warnings.size(), 1);  // the start-up store, once
  QCOMPARE(w.ComboBox1->currentIndex(), 0);
  QCOMPARE(w.Label18->text(), u"COM Port 準備燒錄"_s);
  w.show();
  fx.prompter.onModal = [](QDialog& dialog) { button(dialog, u"Button2")->click(); };
  w.close();
  QVERIFY(!w.isVisible());
  QCOMPARE(fx.prompter.warnings.size(), 2);
}

void ImageFilesTest::leavingDuringRun_data() {
  QTest::addColumn<QString>("run");
  QTest::addColumn<QString>("consequence");  // what the question says leaving does
  QTest::addColumn<bool>("leave");           // the answer to the exit question that follows
  QTest::newRow("programming") << u"programming"_s << u"裝置只會燒錄了一部分"_s << true;
  QTest::newRow("verification") << u"verification"_s << u"裝置中是否為這個影像將無從得知"_s
                                << true;
  QTest::newRow("read") << u"read"_s << u"編輯器拿不到裝置的 Flash 內容"_s << true;
  QTest::newRow("comparison") << u"comparison"_s << u"結果不會顯示"_s << true;
  QTest::newRow("programming, then staying") << u"programming"_s << u"只會燒錄了一部分"_s << false;
}

void ImageFilesTest::leavingDuringRun() {
  QFETCH(QString, run);
  QFETCH(QString, consequence);
  QFETCH(bool, leave);
  test::WindowFixture fx;
  sim::DeviceModel device;
  test::answerAs(fx.port, device);
  TForm1& w = fx.open();
  w.show();
  const bool reading = run == u"read"_s || run == u"comparison"_s;
  if (run == u"read"_s) {
    w.Button1->click();
  } else if (run == u"comparison"_s) {
    w.Compare1->trigger();
  } else {
    w.Button3->click();
    for (int frame = 0; frame < (run == u"verification"_s ? kFrameCount : 5); ++frame) w.Timer1Timer();
  }
  QVERIFY(w.runs().active());

  // No: the run goes on and the window stays, with no exit question.
  fx.prompter.answers = {false};
  w.close();
  QVERIFY(w.isVisible());
  QCOMPARE(fx.prompter.questions.size(), 1);
  QVERIFY2(fx.prompter.questions[0].contains(consequence), qPrintable(fx.prompter.questions[0]));
  QVERIFY(w.runs().active());
  QVERIFY(w.Timer1->isActive() || w.Timer2->isActive() || w.Timer3->isActive());
  reading ? w.Timer3Timer() : run == u"verification"_s ? w.Timer2Timer() : w.Timer1Timer();
  QVERIFY(w.runs().active());

  // Yes: the run stops and the port closes before the exit question.
  bool stoppedFirst = false;
  fx.prompter.answers = {true};
  fx.prompter.onModal = [&](QDialog& dialog) {
    stoppedFirst = !w.runs().active() && !fx.port.isOpen();
    button(dialog, leave ? u"Button2" : u"Button3")->click();
  };
  const std::size_t sent = fx.port.written().size();
  w.Exit1->trigger();
  QVERIFY(stoppedFirst);
  QCOMPARE(fx.prompter.questions.size(), 2);
  QCOMPARE(fx.prompter.unexpectedDialogs, 0);
  QVERIFY(!w.Timer1->isActive() && !w.Timer2->isActive() && !w.Timer3->isActive());
  QTest::qWait(300);
  QCOMPARE(fx.port.written().size(), sent);
  QCOMPARE(w.isVisible(), !leave);
  if (leave) {
    QCOMPARE(fx.store->loadIndex(), std::optional<int>(0));
    return;
  }
  // Staying: the window says the run was stopped and the port closed, and
  // the next close asks the exit question alone.
  QCOMPARE(w.Label17->text(), u"已停止執行"_s);
  QCOMPARE(w.Label18->text(), u"COM Port 無法開啟"_s);
  QVERIFY(w.Button3->isEnabled() && w.Button1->isEnabled() && w.ComboBox1->isEnabled() && w.Open1->isEnabled());
  fx.prompter.onModal = [](QDialog& dialog) { button(dialog, u"Button2")->click(); };
  w.close();
  QVERIFY(!w.isVisible());
  QCOMPARE(fx.prompter.questions.size(), 2);
}

QTEST_MAIN(ImageFilesTest)
#include "tst_image_files.moc"
