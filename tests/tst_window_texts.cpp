// Every window and dialog speaks the language it was started in: the designed
// language in Traditional Chinese with the English technical words the
// glossary keeps (docs/development.md), English with no Chinese left; and no
// placeholder left unfilled in either. The walk opens each window, provokes
// the boxes, notes and reasons the other tests provoke, and reads every text
// a user can see or hear.
#include <QApplication>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

#include <cstring>

#include "app/checksum_dialog.h"
#include "app/command_line_edit.h"
#include "app/language.h"
#include "app/library_add_dialog.h"
#include "app/library_dialog.h"
#include "app/station_database.h"
#include "app/station_image_panel.h"
#include "app/station_record_panel.h"
#include "app/station_slots_dialog.h"
#include "app/station_tile.h"
#include "app/station_window.h"
#include "app/try_list.h"
#include "app/try_settings.h"
#include "app/try_window.h"
#include "files/image_sheet.h"
#include "test_support.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

namespace {

bool isCjk(char16_t u) {
  // CJK symbols and punctuation, kana, ideographs, compatibility ideographs
  // and the full-width forms.
  return (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) ||
         (u >= 0xFF00 && u <= 0xFFEF);
}

// The glossary's words that the designed language keeps in English, as
// docs/development.md lists them (in backquotes, on the lines after "Kept in
// English"), longest first so that "COM Port" goes before "Port".
QStringList keptInEnglish() {
  QFile guide(QStringLiteral(ZELBRIX_SOURCE_DIR) + u"/docs/development.md"_s);
  if (!guide.open(QIODevice::ReadOnly)) qFatal("docs/development.md cannot be read");
  QStringList terms;
  bool inList = false;
  for (const QString& line : QString::fromUtf8(guide.readAll()).split(u'\n')) {
    if (line.startsWith(u"Kept in English"_s)) {
      inList = true;
      continue;
    }
    if (!inList) continue;
    if (line.trimmed().isEmpty()) break;
    static const QRegularExpression quoted(u"`([^`]+)`"_s);
    for (const auto& match : quoted.globalMatch(line)) terms << match.captured(1);
  }
  if (terms.size() < 10) qFatal("the glossary's list of words kept in English is missing");
  std::ranges::sort(terms, [](const QString& a, const QString& b) { return a.size() > b.size(); });
  return terms;
}

// The system's own words for its error numbers: shown as the system gives
// them, after the window's own words, in any language.
QStringList systemTexts() {
  QStringList texts;
  for (int e = 1; e < 134; ++e) texts << QString::fromLocal8Bit(std::strerror(e));
  std::ranges::sort(texts, [](const QString& a, const QString& b) { return a.size() > b.size(); });
  return texts;
}

// The command library's own words, which its files give in English: names,
// notes, sources, models. Shown as they stand, in either language.
QStringList libraryData(const CommandLibrary& library) {
  QStringList data;
  for (const LibraryEntry& entry : library.entries()) {
    const LibraryFamily& family = entry.family();
    data << family.title() << family.notes << family.models << entry.command->name << entry.command->notes
         << entry.command->models << entry.source().title << entry.source().section << entry.source().url;
    for (const LibraryParameter& parameter : entry.command->parameters)
      for (const NamedValue& value : parameter.values) data << value.name;
  }
  data.removeAll(QString());
  data.removeDuplicates();
  std::ranges::sort(data, [](const QString& a, const QString& b) { return a.size() > b.size(); });
  return data;
}

// The library's data, once the walk has read the library.
QStringList& exemptData() {
  static QStringList data;
  return data;
}

// Designed texts that are English sentences in the designed language too.
const QStringList kDesignedEnglish{u"is not a valid integer value"_s};

QString withoutAccelerators(QString text) {
  text.replace(u"&&"_s, u"\x01"_s);
  text.remove(u'&');
  text.replace(u'\x01', u'&');
  return text;
}

// The part after "what: " of a collected text.
QString shownPart(const QString& collected) { return collected.section(u": "_s, 1); }

// Runs of three or more English words, neither glossary terms nor the
// system's own words, in a designed-language text; technical tokens (numbers,
// paths, K1, 0x0D, %-free placeholders filled in) are no words.
QStringList englishRuns(const QString& text, const QStringList& glossary, const QStringList& system) {
  QString rest = withoutAccelerators(text);
  for (const QString& exempt : system + kDesignedEnglish + exemptData()) rest.replace(exempt, u"\u3000"_s);
  for (const QString& term : glossary) {
    const QRegularExpression word(u"(?<![A-Za-z])%1(?![A-Za-z])"_s.arg(QRegularExpression::escape(term)),
                                  QRegularExpression::CaseInsensitiveOption);
    rest.replace(word, u"\u3000"_s);
  }
  static const QRegularExpression englishWord(u"^[A-Za-z]+(['’-][A-Za-z]+)*$"_s);
  static const QRegularExpression edges(u"^[\\s\"'“”‘’()\\[\\]{}<>,.;:!?…]+|[\\s\"'“”‘’()\\[\\]{}<>,.;:!?…]+$"_s);
  QStringList runs;
  QStringList run;
  auto endRun = [&] {
    if (run.size() >= 3) runs << run.join(u' ');
    run.clear();
  };
  QString segment;
  auto endSegment = [&] {
    for (QString token : segment.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts)) {
      token.remove(edges);
      if (englishWord.match(token).hasMatch()) run << token;
    }
    segment.clear();
    endRun();
  };
  for (const QChar c : rest) {
    if (isCjk(c.unicode()))
      endSegment();
    else
      segment += c;
  }
  endSegment();
  return runs;
}

struct Offenders {
  QStringList english;     // designed language: runs of English words
  QStringList chinese;     // English: any CJK character
  QStringList unfilled;    // either: a %1 or %n left as it is
};

Offenders offendersIn(const QStringList& texts, bool designed) {
  const QStringList glossary = keptInEnglish();
  const QStringList system = systemTexts();
  static const QRegularExpression placeholder(u"%L?[1-9]|%n"_s);
  Offenders found;
  for (const QString& text : texts) {
    const QString shown = shownPart(text);
    if (placeholder.match(shown).hasMatch()) found.unfilled << text;
    if (designed) {
      const QStringList runs = englishRuns(shown, glossary, system);
      if (!runs.isEmpty()) found.english << u"%1\n    (English: %2)"_s.arg(text, runs.join(u" | "_s));
    } else if (std::ranges::any_of(shown, [](QChar c) { return isCjk(c.unicode()); })) {
      found.chinese << text;
    }
  }
  found.english.removeDuplicates();
  found.chinese.removeDuplicates();
  found.unfilled.removeDuplicates();
  return found;
}

// The walk cannot go on without it.
void waitFor(const std::function<bool()>& done, int ms) {
  if (!QTest::qWaitFor(done, ms)) qFatal("the walk waited in vain");
}

// A text shown as a tooltip on demand (the cells name their byte so).
QString toolTipOf(QWidget* widget) {
  QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), widget->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(widget, &event);
  const QString text = QToolTip::text();
  QToolTip::hideText();
  return text;
}

// Every kind of run on the editor's in-memory port and its ends: a failed
// verification, a good one, a read, a comparison that differs, a run stopped,
// a device that does not answer, a port that cannot be opened.
void walkRuns(test::WindowFixture& fx, QStringList& texts) {
  TForm1& w = *fx.window;
  auto sample = [&] {
    texts << u"Form1 QLabel Label17 text: "_s + w.Label17->text() << u"Form1 QLabel Label17 tooltip: "_s + w.Label17->toolTip()
          << u"Form1 QLabel Label18 text: "_s + w.Label18->text();
  };
  sim::DeviceModel device;
  test::answerAs(fx.port, device);
  device.flashWritten = [&] { device.flash() = FlashImage(); };
  w.Button3->click();
  sample();
  while (w.Timer1->isActive()) w.Timer1Timer(), sample();
  while (w.Timer2->isActive()) w.Timer2Timer(), sample();
  texts += test::visibleTexts(&w);
  for (int cell : {0, 1, 40}) texts << u"Form1 QLineEdit E%1 tooltip: "_s.arg(cell) + toolTipOf(w.CellEdits[cell]);
  device.flashWritten = {};
  w.Button3->click();
  while (w.Timer1->isActive()) w.Timer1Timer();
  while (w.Timer2->isActive()) w.Timer2Timer();
  sample();
  if (w.isWindowModified()) fx.prompter.saveAnswers.push_back(SaveAnswer::Discard);
  w.Button1->click();
  while (w.Timer3->isActive()) w.Timer3Timer(), sample();
  device.flash()[300] ^= 0xFF;
  device.flash()[5] ^= 0xFF;
  w.Compare1Click();
  while (w.Timer3->isActive()) w.Timer3Timer();
  sample();
  texts += test::visibleTexts(&w);
  fx.prompter.saveAnswers.push_back(SaveAnswer::Discard);
  w.Button1->click();
  // Leaving during a run asks first; this run is stopped instead.
  fx.prompter.answers.push_back(false);
  w.close();
  w.runPanel().stop();
  sample();
  fx.port.setDevice({});
  w.Button3->click();
  sample();
  fx.port.failOpens(PortOpenFailure{PortOpenFailure::Kind::NoSuchDevice, u"No such file or directory"_s, {}});
  w.ComboBox1Change();
  sample();
  fx.port.failOpens(QString());
}

// The editor and its dialogs.
QStringList walkEditor(test::WindowFixture& fx) {
  QStringList texts;
  // A port entry that cannot be used, and one that leads to no device.
  fx.store->settings().setValue(u"Ports/COM2"_s, u"/dev/serial/by-id/\x01"_s);
  TForm1& w = fx.open();
  texts += test::visibleTexts(&w) + test::visibleTexts(w.Form2) + test::visibleTexts(w.Form3);
  w.ComboBox1->setCurrentIndex(1);
  w.ComboBox1Change();
  texts += test::visibleTexts(&w);

  // A key whose count cuts its command off, and one that sends zeros past it.
  const QString typical = fx.path(u"typical.232"_s);
  FlashImage image = test::typicalImage();
  image.setFlag(FlagAscii, false);
  image.at(2, kKeyDataOffset) = 0x41;
  image.at(2, kKeyDataOffset + 1) = 0x0D;
  image.at(2, kSendCountOffset) = 1;
  image.at(3, kSendCountOffset) = 5;
  image.at(6, kSendCountOffset) = 0;
  image.copySharedToKeyBlocks();
  test::writeAll(typical, test::bytesOf(image));
  w.openFromOutside(typical, false);
  w.commandLine().showRunWarnings(image);
  for (int key : {3, 4, 1}) {
    w.SpeedButtons[std::size_t(key - 1)]->click();
    texts += test::visibleTexts(&w);
  }
  // The command line's refusals: an escape it does not know, a paste too long,
  // a checksum of nothing.
  w.SpeedButtons[0]->click();
  w.commandLine().CommandLine1->setText(u"PWR\\q"_s);
  w.commandLine().CommandLine1->setModified(true);
  w.commandLine().commit();
  texts += test::visibleTexts(&w);
  // Escape gives the entry up, so that other keys can be shown.
  QTest::keyClick(w.commandLine().CommandLine1, Qt::Key_Escape);
  QGuiApplication::clipboard()->setText(QString(u"00 "_s).repeated(kKeyDataLength));
  w.commandLine().pasteAt(100);
  texts += test::visibleTexts(&w);
  w.SpeedButtons[5]->click();
  w.commandLine().appendChecksum();
  texts += test::visibleTexts(&w);
  // The checksum's dialog, accepted, and what it says after.
  w.SpeedButtons[2]->click();
  fx.prompter.onModal = [&](QDialog& dialog) {
    texts += test::visibleTexts(&dialog);
    dialog.accept();
  };
  w.commandLine().appendChecksum();
  texts += test::visibleTexts(&w);
  // The ASCII view's line-end hint.
  w.CheckBox1->setChecked(true);
  w.SpeedButtons[0]->click();
  texts += test::visibleTexts(&w);
  w.CheckBox1->setChecked(false);
  // Undo and redo name their steps.
  w.Undo1->trigger();
  texts += test::visibleTexts(&w);

  // A file that is not an image, one to compare with that is missing, one that differs.
  const QString shortFile = fx.path(u"short.232"_s);
  test::writeAll(shortFile, QByteArray(100, 'x'));
  if (w.isWindowModified()) fx.prompter.saveAnswers.push_back(SaveAnswer::Discard);
  w.openFromOutside(shortFile, false);
  w.compareWithFile(fx.path(u"missing.232"_s));
  FlashImage other = w.collectedImage();
  other.at(0, kBaudReloadOffset) ^= 0x01;
  other.at(1, kKeyDataOffset + 3) ^= 0x10;
  test::writeAll(fx.path(u"other.232"_s), test::bytesOf(other));
  w.compareWithFile(fx.path(u"other.232"_s));
  texts += test::visibleTexts(&w);
  for (int cell : {3, 4}) texts << u"Form1 QLineEdit E%1 tooltip: "_s.arg(cell) + toolTipOf(w.CellEdits[cell]);

  // Save as over a file that is there (the overwrite question), into a folder
  // that is not; the sheet into a folder that is not; and the sheet itself.
  const QString existing = fx.path(u"there.232"_s);
  test::writeAll(existing, test::bytesOf(FlashImage()));
  fx.prompter.fileAnswers.push_back(existing);
  fx.prompter.onModal = [&](QDialog& dialog) {
    texts += test::visibleTexts(&dialog);
    dialog.findChild<QPushButton*>(u"Button2"_s)->click();
  };
  w.Saveas1Click();
  fx.prompter.fileAnswers.push_back(fx.path(u"no-folder/new.232"_s));
  w.Saveas1Click();
  fx.prompter.fileAnswers.push_back(fx.path(u"no-folder/sheet.pdf"_s));
  w.ExportSheet1->trigger();
  const auto sheet = makeSheet(w.sheetSource());
  for (const QString& line : sheet->toPlainText().split(u'\n')) texts << u"sheet text: "_s + line;
  texts << u"sheet title: "_s + sheet->metaInformation(QTextDocument::DocumentTitle);

  // A recent file that is there no more.
  QFile::remove(typical);
  emit w.RecentFiles1->aboutToShow();
  texts += test::visibleTexts(&w);

  // Reading asks before an unsaved image is replaced.
  w.CellEdits[0]->setText(u"41"_s);
  w.editActions().changed();
  fx.prompter.saveAnswers.push_back(SaveAnswer::Cancel);
  w.Button1Click();

  // The exit question.
  fx.prompter.onModal = [&](QDialog& dialog) {
    texts += test::visibleTexts(&dialog);
    dialog.findChild<QPushButton*>(u"Button3"_s)->click();
  };
  w.close();

  // The language menu's own messages, and a settings file that cannot keep the choice.
  w.LanguageEnglish1->trigger();
  w.LanguageChinese1->trigger();

  // Each question of the runs is answered afresh.
  fx.prompter.saveAnswers.clear();
  fx.prompter.answers.clear();
  walkRuns(fx, texts);
  return texts;
}

// The station with a slot whose port leads nowhere, one whose device does not
// answer, one whose record cannot be written; its panels, dialogs and questions.
QStringList walkStation(test::WindowFixture& fx) {
  QStringList texts;
  // Records kept while unwritten stay in the walk's folder.
  const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", QFile::encodeName(fx.path(u"data"_s)));
  const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", dataHome); });
  TForm1& w = *fx.window;
  // A database URL in the settings file that cannot be used.
  fx.store->settings().setValue(u"Station/Database"_s, u"postgresql://user:secret@host/db"_s);
  fx.store->settings().setValue(u"Station/Slots"_s, QStringList{u"COM0"_s});
  w.openStation();
  StationWindow& station = *w.station();
  texts += test::visibleTexts(&station);
  station.startSlot(0);
  texts += test::visibleTexts(&station);

  const QString missing = fx.path(u"no-such-tty"_s);
  // A device that never answers.
  test::PtyPair silent;
  QString error;
  StationRefusal refusal;
  if (!station.station().setPorts({missing, silent.devicePath()}, &refusal)) qFatal("%s", qPrintable(refusal.english()));
  if (!station.station().setRecordFile(fx.path(u"records.jsonl"_s), &refusal)) qFatal("%s", qPrintable(refusal.english()));
  test::writeAll(fx.path(u"lobby.232"_s), test::bytesOf(test::patternImage()));
  if (!station.openImage(fx.path(u"lobby.232"_s))) qFatal("the image did not open");
  texts += test::visibleTexts(&station);
  station.startSlot(0);
  waitFor([&] { return !station.station().anyRunning(); }, 5000);
  QTest::qWait(200);
  texts += test::visibleTexts(&station);
  test::writeAll(fx.path(u"lobby.232"_s), test::bytesOf(test::patternImage(3)));
  waitFor([&] { return station.imagePanel->imageNotice->isVisible(); }, 5000);
  texts += test::visibleTexts(&station);
  // The editor's unsaved image.
  station.imagePanel->useEditorImage();
  texts += test::visibleTexts(&station);
  // A file that is not an image.
  test::writeAll(fx.path(u"short.232"_s), QByteArray(10, 'x'));
  station.openImage(fx.path(u"short.232"_s));
  fx.prompter.fileAnswers.push_back(std::nullopt);
  station.imagePanel->chooseImage();

  // The slots dialog, its refusals and its import.
  fx.prompter.onModal = [&](QDialog& dialog) {
    texts += test::visibleTexts(&dialog);
    auto* slotsDialog = qobject_cast<StationSlotsDialog*>(&dialog);
    if (!slotsDialog) {
      dialog.reject();
      return;
    }
    slotsDialog->portEdit->setCurrentText(u"nonsense"_s);
    slotsDialog->addPort();
    slotsDialog->portEdit->setCurrentText(missing);
    slotsDialog->addPort();
    slotsDialog->addPort();
    test::writeAll(fx.path(u"bench.ports"_s), QByteArray("\xff\xfe\n"));
    fx.prompter.fileAnswers.push_back(fx.path(u"bench.ports"_s));
    slotsDialog->importPorts();
    texts += test::visibleTexts(&dialog);
    slotsDialog->accept();
    dialog.reject();
  };
  station.editSlots();
  // The record file dialog, a record file that cannot be used.
  fx.prompter.fileAnswers.push_back(fx.path(u"no-folder/records.jsonl"_s));
  station.recordPanel->chooseRecordFile();
  // The database's dialog, and a URL it refuses.
  fx.prompter.onModal = [&](QDialog& dialog) {
    texts += test::visibleTexts(&dialog);
    if (auto* input = qobject_cast<QInputDialog*>(&dialog)) input->setTextValue(u"mysql://host/db"_s);
    dialog.accept();
  };
  station.findChild<StationDatabasePanel*>()->chooseDatabase();
  texts += test::visibleTexts(&station);

  // Records that cannot be written: the next run's tile and the panel say so.
  const QString blocked = fx.path(u"blocked.jsonl"_s);
  if (!station.station().setRecordFile(blocked, &refusal)) qFatal("%s", qPrintable(refusal.english()));
  QFile::remove(blocked);
  QDir().mkdir(blocked);
  station.startSlot(1);
  waitFor([&] { return !station.station().anyRunning(); }, 5000);
  waitFor([&] { return station.station().unwrittenCount() > 0; }, 5000);
  QTest::qWait(200);
  texts += test::visibleTexts(&station);
  // Closing with records unwritten asks; the answer keeps the window.
  fx.prompter.answers.push_back(false);
  station.close();
  if (!station.station().setRecordFile(fx.path(u"records.jsonl"_s), &refusal)) qFatal("%s", qPrintable(refusal.english()));
  station.station().retryRecords();
  waitFor([&] { return station.station().unwrittenCount() == 0; }, 5000);
  return texts;
}

// The try window: a port that leads nowhere, a key with nothing to send, a
// reply, no reply, a port given twice, settings refused during a run.
QStringList walkTryWindow(test::WindowFixture& fx) {
  QStringList texts;
  TForm1& w = *fx.window;
  w.CellEdits[0]->setText(u"41"_s);
  w.Edit1->setText(u"1"_s);
  w.ComboBox2->setCurrentIndex(kTypeInfrared);
  w.openTryWindow();
  TryWindow& t = *w.tryWindow();
  texts += test::visibleTexts(&t);
  t.portList->setCurrentText(fx.path(u"no-such-tty"_s));
  t.send();
  waitFor([&] { return !t.trying(); }, 5000);
  texts += test::visibleTexts(&t) << u"TryWindow copied list: "_s + t.tryList->text();
  t.portList->setCurrentText(u"nonsense"_s);
  t.send();
  texts += test::visibleTexts(&t);
  t.keyList->setCurrentIndex(6);
  t.send();
  texts += test::visibleTexts(&t);
  t.settingsBox->showImageSettings({LineSettings{}, false, true});
  texts += test::visibleTexts(&t);
  t.keyList->setCurrentIndex(0);
  t.send();
  texts += test::visibleTexts(&t);
  t.takeImageSettings();
  t.settingsBox->baudList->setCurrentIndex(0);
  emit t.settingsBox->baudList->activated(0);
  texts += test::visibleTexts(&t);
  t.close();
  w.ComboBox2->setCurrentIndex(kTypeRs232);
  return texts;
}

// The command library's window on a command whose line settings differ from
// the image's, with a file left out and then with nothing found; and Add to
// Library, refused for a command without a name.
QStringList walkLibrary(test::WindowFixture& fx) {
  QStringList texts;
  TForm1& w = *fx.window;
  QDir().mkpath(fx.path(u"site"_s));
  test::writeAll(fx.path(u"site/broken.json"_s), "{");
  w.useLibraryFolders({{LibraryPlace::Shipped, CommandLibrary::shippedFolder()},
                       {LibraryPlace::Site, fx.path(u"site"_s)},
                       {LibraryPlace::Personal, fx.path(u"personal"_s)}});
  w.openLibrary();
  LibraryDialog& library = *w.libraryDialog();
  exemptData() = libraryData(w.library());
  library.searchEdit->setText(u"nec input"_s);
  texts += test::visibleTexts(&library);
  for (int column = 0; column < library.resultsView->model()->columnCount(); ++column)
    texts << u"LibraryDialog header: "_s + library.resultsView->model()->headerData(column, Qt::Horizontal).toString();
  for (int row = 0; row < library.resultsView->model()->rowCount() && row < 5; ++row)
    for (int column = 0; column < library.resultsView->model()->columnCount(); ++column) {
      const QModelIndex index = library.resultsView->model()->index(row, column);
      texts << u"LibraryDialog result: "_s + index.data().toString()
            << u"LibraryDialog result tooltip: "_s + index.data(Qt::ToolTipRole).toString();
    }
  library.searchEdit->setText(u"xyzzy"_s);
  texts += test::visibleTexts(&library);
  library.close();
  LibraryAddDialog add(w.library().folders(), 0, CommandBytes{0x41}, false, LineSettings{}, &w);
  texts += test::visibleTexts(&add);
  add.nameEdit->clear();
  add.save();
  texts += test::visibleTexts(&add);
  return texts;
}

}  // namespace

class WindowTextsTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
  void everyWindowSpeaksItsLanguage_data();
  void everyWindowSpeaksItsLanguage();
  void checkerFindsWhatItLooksFor();
};

void WindowTextsTest::everyWindowSpeaksItsLanguage_data() {
  QTest::addColumn<QString>("language");
  // Words the walk must have met, in that language: it reached what it checks.
  QTest::addColumn<QStringList>("seen");
  QTest::newRow("designed") << kLanguageDesigned
                            << QStringList{u"開'始燒錄"_s, u"放棄"_s, u"存檔並離開"_s, u"檢驗內容失敗 !"_s,
                                           u"檢驗內容成功 "_s, u"比對不同 2"_s, u"COM Port 無法開啟"_s,
                                           u"ZELBRIX 生產燒錄站"_s, u"失敗"_s, u"上移"_s, u"繁體中文"_s, u"讀取中..."_s,
                                           u"已停止執行"_s, u"裝置無回應"_s, u"指令 :"_s, u"傳送字數不符：K1, K3"_s,
                                           u"從第幾個 byte："_s, u"送出所有按鍵"_s, u"Port 無法使用：無法開啟"_s,
                                           u"以紅外線"_s, u"K7 沒有要送出的 bytes"_s, u"交握時裝置沒有回應"_s,
                                           u"ZELBRIX 設定表"_s, u"位址"_s, u"沒有這個裝置"_s,
                                           u"插入到 K1"_s, u"一併把影像的通訊設定改成 38400 8N1"_s,
                                           u"無法載入的指令庫檔案："_s, u"沒有符合的指令。"_s, u"存到："_s};
  QTest::newRow("English") << kLanguageEnglish
                           << QStringList{u"Start Programming"_s, u"Cancel"_s, u"Save and Exit"_s, u"Verify Failed !"_s,
                                          u"Verify OK "_s, u"Differences: 2"_s, u"Cannot Open COM Port"_s,
                                          u"ZELBRIX Production Station"_s, u"Failed"_s, u"Move Up"_s,
                                          u"Chinese (Traditional)"_s, u"Reading..."_s, u"Run stopped"_s,
                                          u"Device Not Responding"_s, u"Command :"_s, u"Count to check: K1, K3"_s,
                                          u"From byte:"_s, u"Send all keys"_s, u"Port unavailable: it could not be opened"_s,
                                          u"as infrared"_s, u"K7 has no bytes"_s, u"the device did not answer the handshake"_s,
                                          u"ZELBRIX configuration sheet"_s, u"offset"_s, u"There is no such device"_s,
                                          u"Insert into K1"_s, u"Also set the image's line settings to 38400 8N1"_s,
                                          u"Library files left out:"_s, u"No command matches."_s, u"Save in:"_s};
}

void WindowTextsTest::everyWindowSpeaksItsLanguage() {
  QFETCH(QString, language);
  QFETCH(QStringList, seen);
  test::WindowFixture fx(language);
  QCOMPARE(activeLanguage(), language);
  QStringList texts = walkEditor(fx);
  texts += walkStation(fx);
  texts += walkTryWindow(fx);
  texts += walkLibrary(fx);
  texts += fx.prompter.shownTexts();
  fx.window.reset();
  if (const QByteArray dump = qgetenv("ZELBRIX_TEXTS_DUMP"); !dump.isEmpty())
    test::writeAll(QFile::decodeName(dump) + u'.' + language, texts.join(u'\n').toUtf8());

  const Offenders found = offendersIn(texts, language == kLanguageDesigned);
  QStringList report;
  if (!found.english.isEmpty()) report << u"English in the designed language:"_s << found.english;
  if (!found.chinese.isEmpty()) report << u"Chinese in English:"_s << found.chinese;
  if (!found.unfilled.isEmpty()) report << u"Placeholders left unfilled:"_s << found.unfilled;
  // One line each: a long failure message would be cut short.
  for (const QString& line : report) qInfo("%s", qPrintable(line));
  QVERIFY2(report.isEmpty(), qPrintable(u"%1 texts offend; they are listed above"_s.arg(
                                 found.english.size() + found.chinese.size() + found.unfilled.size())));
  for (const QString& word : seen) QVERIFY2(!texts.filter(word).isEmpty(), qPrintable(word));
}

void WindowTextsTest::checkerFindsWhatItLooksFor() {
  // The checker itself, on texts written out: it finds runs, spares the
  // glossary, the system's words and technical tokens.
  const QStringList texts{
      u"w QLabel a text: Port 無法使用: it could not be opened"_s,
      u"w QLabel b text: COM Port 無法開啟"_s,
      u"w QLabel c text: 讀取 Flash 內容 (2048 bytes)"_s,
      u"w QLabel d text: 無法開啟：No such file or directory"_s,
      u"w QLabel e text: COM1 或 /dev/serial/by-id/..."_s,
      u"w QLabel f text: K3 送出 6 bytes：0D 被截掉"_s,
      u"w QLabel g text: 剩 %1 秒"_s,
  };
  const Offenders designed = offendersIn(texts, true);
  QCOMPARE(designed.english.size(), 1);
  QVERIFY(designed.english[0].startsWith(u"w QLabel a text"_s));
  QVERIFY(designed.english[0].endsWith(u"(English: it could not be opened)"_s));
  QCOMPARE(designed.unfilled, QStringList{u"w QLabel g text: 剩 %1 秒"_s});
  const Offenders english = offendersIn({u"w QLabel a text: Port unavailable"_s, u"w QLabel b text: OK （成功）"_s}, false);
  QCOMPARE(english.chinese, QStringList{u"w QLabel b text: OK （成功）"_s});
}

QTEST_MAIN(WindowTextsTest)
#include "tst_window_texts.moc"
