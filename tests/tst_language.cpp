// The window's language: the designed texts whatever the system locale, English
// when chosen (--lang or View › Language) with nothing Chinese left in any
// text, and the choice kept in the settings file for the next start.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include "app/checksum_dialog.h"
#include "app/language.h"
#include "app/library_add_dialog.h"
#include "app/library_dialog.h"
#include "app/start_up.h"
#include "app/station_slots_dialog.h"
#include "app/station_tile.h"
#include "app/station_window.h"
#include "app/try_list.h"
#include "app/try_window.h"
#include "test_support.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

namespace {

bool hasCjk(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    // CJK symbols, kana, ideographs, compatibility ideographs and the full-width forms.
    if ((u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) ||
        (u >= 0xFF00 && u <= 0xFFEF))
      return true;
  }
  return false;
}

// Every text of `root` and what lies in it that a user can read or hear, each
// as "object: text".
QStringList textsOf(QWidget* root) {
  QStringList texts;
  auto add = [&texts](const QObject* o, const QString& what, const QString& text) {
    if (!text.isEmpty()) texts << u"%1 %2 %3: %4"_s.arg(QString::fromLatin1(o->metaObject()->className()),
                                                        o->objectName(), what, text);
  };
  QList<QWidget*> widgets{root};
  widgets += root->findChildren<QWidget*>();
  for (QWidget* w : widgets) {
    add(w, u"title"_s, w->windowTitle());
    add(w, u"tooltip"_s, w->toolTip());
    add(w, u"accessible name"_s, w->accessibleName());
    add(w, u"accessible description"_s, w->accessibleDescription());
    add(w, u"status tip"_s, w->statusTip());
    if (auto* l = qobject_cast<QLabel*>(w)) add(w, u"text"_s, l->text());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) add(w, u"text"_s, b->text());
    if (auto* g = qobject_cast<QGroupBox*>(w)) add(w, u"title"_s, g->title());
    if (auto* e = qobject_cast<QLineEdit*>(w)) add(w, u"placeholder"_s, e->placeholderText());
    if (auto* m = qobject_cast<QMenu*>(w)) add(w, u"menu title"_s, m->title());
    if (auto* c = qobject_cast<QComboBox*>(w)) {
      for (int i = 0; i < c->count(); ++i) {
        add(w, u"item"_s, c->itemText(i));
        add(w, u"item tooltip"_s, c->itemData(i, Qt::ToolTipRole).toString());
      }
    }
    if (auto* t = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < t->count(); ++i) {
        add(w, u"tab"_s, t->tabText(i));
        add(w, u"tab tooltip"_s, t->tabToolTip(i));
      }
    }
    if (auto* list = qobject_cast<QListWidget*>(w))
      for (int i = 0; i < list->count(); ++i) add(w, u"item"_s, list->item(i)->text());
    for (QAction* a : w->actions()) {
      add(a, u"action"_s, a->text());
      add(a, u"action tooltip"_s, a->toolTip());
      add(a, u"action status tip"_s, a->statusTip());
      if (QMenu* sub = a->menu()) add(sub, u"menu title"_s, sub->title());
    }
  }
  for (QAction* a : root->findChildren<QAction*>()) add(a, u"action"_s, a->text());
  return texts;
}

QStringList withCjk(const QStringList& texts) {
  QStringList found;
  for (const QString& text : texts)
    if (hasCjk(text)) found << text;
  return found;
}

// The language as `zelbrix --lang <code>` (or no --lang) starts it, over these settings.
std::unique_ptr<LanguageTranslation> startedWith(const QStringList& options, QSettings& settings) {
  const EditorArguments arguments = parseEditorArguments(QStringList{u"zelbrix"_s} + options);
  if (arguments.action != EditorArguments::Start) qFatal("the arguments do not start the editor");
  return std::make_unique<LanguageTranslation>(startLanguage(arguments.language, settings));
}

// Clicks the overwrite confirmation's Cancel, or the exit question's Stay,
// after taking the texts of the dialog as shown.
void answerDialog(QDialog& dialog, QStringList& texts) {
  texts += textsOf(&dialog);
  const QString cancel = dialog.objectName() == u"Form2"_s ? u"Button2"_s : u"Button3"_s;
  dialog.findChild<QPushButton*>(cancel)->click();
}

// Every status line text and every box a run shows, from each kind of run
// and its failures, on the in-memory port.
QStringList runTexts(test::WindowFixture& fx) {
  TForm1& w = *fx.window;
  QStringList shown;
  auto sample = [&] { shown << u"Label17: "_s + w.Label17->text() << u"Label18: "_s + w.Label18->text(); };
  sim::DeviceModel device;
  test::answerAs(fx.port, device);
  // Programming and verification, with a device that stores nothing: the
  // verification fails and its differences are marked.
  device.flashWritten = [&] { device.flash() = FlashImage(); };
  w.Button3->click();
  sample();
  while (w.Timer1->isActive()) w.Timer1Timer(), sample();
  while (w.Timer2->isActive()) w.Timer2Timer(), sample();
  device.flashWritten = {};
  w.Button3->click();
  while (w.Timer1->isActive()) w.Timer1Timer();
  while (w.Timer2->isActive()) w.Timer2Timer();
  sample();
  // Reading, then comparing with a flash that differs. Edits made earlier in
  // the walk are not kept.
  if (w.isWindowModified()) fx.prompter.saveAnswers.push_back(SaveAnswer::Discard);
  w.Button1->click();
  while (w.Timer3->isActive()) w.Timer3Timer(), sample();
  device.flash()[300] ^= 0xFF;
  w.Compare1Click();
  while (w.Timer3->isActive()) w.Timer3Timer();
  sample();
  w.compareWithFile(fx.path(u"missing.232"_s));
  // A run stopped by leaving, and a device that does not answer.
  // The image read is in no file: the next read asks first.
  fx.prompter.saveAnswers.push_back(SaveAnswer::Discard);
  w.Button1->click();
  w.runPanel().stop();
  sample();
  fx.port.setDevice({});
  w.Button3->click();
  sample();
  // A port that cannot be opened.
  fx.port.failOpens(u"no such device"_s);
  w.ComboBox1Change();
  sample();
  shown += textsOf(&w);
  shown += fx.prompter.warnings + fx.prompter.warningDetails + fx.prompter.questions + fx.prompter.saveQuestions +
           fx.prompter.errors;
  return shown;
}

}  // namespace

class LanguageTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

  void englishWindowHasNoChinese();
  void englishStatusesFitTheirLabels();
  void designedTextsStayTheDefault();
  void languageMenuStoresTheChoice_data();
  void languageMenuStoresTheChoice();
  void commandLineOverridesTheStoredChoice_data();
  void commandLineOverridesTheStoredChoice();
};

void LanguageTest::englishWindowHasNoChinese() {
  test::WindowFixture fx;
  const auto english = startedWith({u"--lang"_s, u"en"_s}, fx.store->settings());
  QVERIFY(english->loaded());
  TForm1& w = fx.open();
  QStringList texts = textsOf(&w);
  texts += textsOf(w.Form2) + textsOf(w.Form3);
  // The checksum's dialog, and the keys named when a run starts with a count to check.
  ChecksumDialog checksum(CommandBytes{0x02, 0x00}, CommandView::Hex);
  texts += textsOf(&checksum);
  FlashImage cut;
  cut.at(2, kKeyDataOffset) = 0x41;
  w.commandLine().showRunWarnings(cut);
  texts += textsOf(&w);

  // The dialogs as they are shown: the overwrite question and the exit question.
  const QString existing = fx.path(u"there.232"_s);
  test::writeAll(existing, test::bytesOf(FlashImage()));
  fx.prompter.fileAnswers.push_back(existing);
  fx.prompter.onModal = [&](QDialog& dialog) { answerDialog(dialog, texts); };
  w.Saveas1Click();
  w.close();

  // The language menu's own message.
  w.LanguageEnglish1->trigger();
  texts += fx.prompter.informations;

  // The station, with a slot whose run fails, and its slots dialog.
  const QString missing = fx.path(u"no-such-tty"_s);
  w.openStation();
  StationWindow& station = *w.station();
  QString error;
  QVERIFY2(station.station().setPorts({missing, fx.path(u"other-tty"_s)}, &error), qPrintable(error));
  QVERIFY2(station.station().setRecordFile(fx.path(u"records.jsonl"_s), &error), qPrintable(error));
  test::writeAll(fx.path(u"lobby.232"_s), test::bytesOf(test::patternImage()));
  QVERIFY(station.openImage(fx.path(u"lobby.232"_s)));
  station.startSlot(0);
  QTRY_VERIFY(station.tile(0)->accessibleName().endsWith(u"port-unavailable"_s));
  texts += textsOf(&station);
  test::writeAll(fx.path(u"lobby.232"_s), test::bytesOf(test::patternImage(3)));
  QTRY_VERIFY(station.imagePanel->imageNotice->isVisible());
  texts += textsOf(&station);
  StationSlotsDialog slotsDialog(fx.prompter, {missing}, [](const QStringList&) { return u"COM9 is taken"_s; });
  texts += textsOf(&slotsDialog);
  slotsDialog.addPort();
  slotsDialog.accept();

  // The try window over infrared output, with a try on a port that leads
  // nowhere and one of a key with nothing to send.
  w.CellEdits[0]->setText(u"41"_s);
  w.Edit1->setText(u"1"_s);
  w.ComboBox2->setCurrentIndex(kTypeInfrared);
  w.openTryWindow();
  TryWindow& tryWindow = *w.tryWindow();
  tryWindow.portList->setCurrentText(missing);
  tryWindow.send();
  QTRY_VERIFY(!tryWindow.trying());
  texts += textsOf(&tryWindow) << tryWindow.tryList->text();
  for (int i = 0; i < tryWindow.tryList->columnCount(); ++i) texts << tryWindow.tryList->headerItem()->text(i);
  tryWindow.keyList->setCurrentIndex(4);
  tryWindow.send();
  texts += textsOf(&tryWindow);
  tryWindow.close();
  w.ComboBox2->setCurrentIndex(kTypeRs232);

  // The library's window on a command whose line settings differ, with a
  // file left out and then with nothing found; and its add dialog.
  QDir().mkpath(fx.path(u"site"_s));
  test::writeAll(fx.path(u"site/broken.json"_s), "{");
  w.useLibraryFolders({{LibraryPlace::Shipped, CommandLibrary::shippedFolder()},
                       {LibraryPlace::Site, fx.path(u"site"_s)},
                       {LibraryPlace::Personal, fx.path(u"personal"_s)}});
  w.openLibrary();
  LibraryDialog& library = *w.libraryDialog();
  library.searchEdit->setText(u"nec input"_s);
  texts += textsOf(&library);
  for (int column = 0; column < library.resultsView->model()->columnCount(); ++column)
    texts << library.resultsView->model()->headerData(column, Qt::Horizontal).toString();
  library.searchEdit->setText(u"xyzzy"_s);
  texts += textsOf(&library);
  library.close();
  LibraryAddDialog add(w.library().folders(), 0, CommandBytes{0x41}, false, LineSettings{}, &w);
  texts += textsOf(&add);

  texts += runTexts(fx);
  texts += fx.prompter.warnings + fx.prompter.warningDetails + fx.prompter.questions + fx.prompter.errors;
  const QStringList chinese = withCjk(texts);
  QVERIFY2(chinese.isEmpty(), qPrintable(chinese.join(u'\n')));
  // Seen at all: the walk reached what it is meant to check.
  for (const QString& english : {u"Start Programming"_s, u"Cancel"_s, u"Save and Exit"_s, u"Verify Failed !"_s,
                                 u"Verify OK "_s, u"Differences: 1"_s, u"Cannot Open COM Port"_s,
                                 u"ZELBRIX Production Station"_s, u"Failed"_s, u"Move Up"_s, u"Chinese (Traditional)"_s,
                                 u"Reading..."_s, u"Run stopped"_s, u"Device Not Responding"_s, u"Command :"_s,
                                 u"Count to check: K3"_s, u"From byte:"_s,
                                 u"Send all keys"_s,
                                 u"Port unavailable: it could not be opened"_s, u"as infrared"_s, u"K5 has no bytes"_s,
                                 u"Insert into K1"_s, u"Also set the image's line settings to 38400 8N1"_s,
                                 u"Library files left out:"_s, u"No command matches."_s, u"Save in:"_s})
    QVERIFY2(texts.filter(english).size() > 0, qPrintable(english));
}

void LanguageTest::englishStatusesFitTheirLabels() {
  test::WindowFixture fx;
  const auto english = startedWith({u"--lang"_s, u"en"_s}, fx.store->settings());
  TForm1& w = fx.open();
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  auto fits = [](QLabel* label, const QString& text) {
    const int needed = label->fontMetrics().horizontalAdvance(text);
    return needed <= label->width() ? QString() : u"%1 needs %2 px for '%3', has %4"_s.arg(label->objectName()).arg(needed).arg(text).arg(label->width());
  };
  QStringList clipped;
  for (const QString& status : {kStatusNoResponse, kStatusProgramming, kStatusVerifying, kStatusVerifyFailed,
                                kStatusVerifyOk, kStatusReading, kStatusReadDone, kStatusCompareEqual})
    clipped << fits(w.Label17, shownStatus(status));
  clipped << fits(w.Label17, ComparisonMarks(std::vector<ByteDifference>(2048, {0, 0, 1})).statusText());
  for (const QString& status : {kPortReady, kPortFailed}) clipped << fits(w.Label18, shownStatus(status));
  // The designed fixed-size labels and buttons.
  for (QLabel* label : {w.Label16, w.Label20, w.Label21, w.Label22}) clipped << fits(label, label->text());
  // A button's text with a little frame; a check box's beside its box.
  for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
           w.Button3, w.Button1, w.SpeedButtonU, w.SpeedButtonS, w.SpeedButtonD, w.CheckBox1, w.CheckBox2,
           w.CheckBox3, w.Form2->Button1, w.Form2->Button2, w.Form3->Button1, w.Form3->Button2, w.Form3->Button3}) {
    const QStyle* style = button->style();
    const int beside = qobject_cast<QCheckBox*>(button)
                           ? style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button) +
                                 style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button)
                           : 6;
    const int needed = button->fontMetrics().horizontalAdvance(button->text()) + beside;
    if (needed > button->width())
      clipped << u"%1 needs %2 px for '%3', has %4"_s.arg(button->objectName()).arg(needed).arg(button->text()).arg(button->width());
  }
  clipped.removeAll(QString());
  QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));
}

void LanguageTest::designedTextsStayTheDefault() {
  // Whatever the system's language: the designed texts unless a choice is made.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  auto snapshot = [](TForm1& w) { return textsOf(&w) + textsOf(w.Form2) + textsOf(w.Form3); };
  test::WindowFixture before;
  const QStringList designed = snapshot(before.open());
  {
    test::WindowFixture english;
    const auto translation = startedWith({u"--lang"_s, u"en"_s}, english.store->settings());
    QVERIFY(snapshot(english.open()) != designed);
  }
  // No choice stored, none on the command line; and a translation installed
  // before and gone again leaves nothing behind.
  test::WindowFixture after;
  const auto none = startedWith({}, after.store->settings());
  TForm1& w = after.open();
  QCOMPARE(snapshot(w), designed);
  const std::pair<QWidget*, QString> table[] = {
      {w.Button3, u"開'始燒錄"_s},       {w.Button1, u"讀取 Flash 內容"_s}, {w.Label16, u"傳送字數 :"_s},
      {w.Label22, u"連結Relay "_s},      {w.Label20, u"進度"_s},            {w.CheckBox1, u"以 ASCII 方式下達"_s},
      {w.CheckBox2, u"Relay 觸發式"_s},  {w.SpeedButtonS, u"停"_s},         {w.Label18, u"COM Port 準備燒錄"_s},
      {w.Form3->Label1, u" 確定要離開嗎 ?"_s}, {w.Form3->Button1, u"存檔並離開"_s}, {w.Form2->Button2, u"放棄"_s},
  };
  for (const auto& [widget, text] : table) {
    const QString shown = qobject_cast<QLabel*>(widget) ? static_cast<QLabel*>(widget)->text()
                                                        : static_cast<QAbstractButton*>(widget)->text();
    QCOMPARE(shown, text);
  }
  QCOMPARE(w.Form2->windowTitle(), u"警告"_s);
  QVERIFY(w.LanguageChinese1->isChecked());
  QLocale::setDefault(QLocale::c());
}

void LanguageTest::languageMenuStoresTheChoice_data() {
  QTest::addColumn<QString>("stored");  // before; empty: nothing stored
  QTest::addColumn<QString>("chosen");  // "en" or "zh_TW"
  QTest::addColumn<bool>("writable");
  QTest::addColumn<QString>("after");  // what the next start uses
  QTest::newRow("English chosen") << QString() << u"en"_s << true << u"en"_s;
  QTest::newRow("back to the designed texts") << u"en"_s << u"zh_TW"_s << true << u"zh_TW"_s;
  QTest::newRow("a settings file that cannot be written") << QString() << u"en"_s << false << u"zh_TW"_s;
}

void LanguageTest::languageMenuStoresTheChoice() {
  QFETCH(QString, stored);
  QFETCH(QString, chosen);
  QFETCH(bool, writable);
  QFETCH(QString, after);
  test::WindowFixture fx;
  if (!stored.isEmpty()) QVERIFY(storeLanguage(fx.store->settings(), stored));
  // A settings file under a plain file cannot be written, even by root.
  const QString blocker = fx.path(u"blocker"_s);
  test::writeAll(blocker, "x");
  const QString settingsFile = writable ? fx.settingsPath() : blocker + u"/settings.ini"_s;
  if (!writable) fx.store = std::make_unique<PortChoiceStore>(settingsFile);
  TForm1& w = fx.open();
  fx.prompter.warnings.clear();
  QAction* item = chosen == u"en"_s ? w.LanguageEnglish1 : w.LanguageChinese1;
  item->trigger();

  // The window itself stays as it started; the choice is for the next start.
  QCOMPARE(w.Button3->text(), u"開'始燒錄"_s);
  QSettings reread(settingsFile, QSettings::IniFormat);
  QCOMPARE(startLanguage(std::nullopt, reread), after);
  if (writable) {
    QVERIFY(item->isChecked());
    QCOMPARE(fx.prompter.informations.size(), 1);
    QVERIFY2(fx.prompter.informations[0].contains(u"next start"_s), qPrintable(fx.prompter.informations[0]));
    QVERIFY(fx.prompter.warnings.isEmpty());
  } else {
    QVERIFY(!item->isChecked());
    QVERIFY(w.LanguageChinese1->isChecked());
    QCOMPARE(fx.prompter.warnings, QStringList{u"The language could not be stored."_s});
    QVERIFY(fx.prompter.informations.isEmpty());
  }
}

void LanguageTest::commandLineOverridesTheStoredChoice_data() {
  QTest::addColumn<QString>("stored");  // "View/Language" in the settings file; empty: none
  QTest::addColumn<QStringList>("options");
  QTest::addColumn<QString>("language");
  QTest::newRow("nothing") << QString() << QStringList{} << u"zh_TW"_s;
  QTest::newRow("stored English") << u"en"_s << QStringList{} << u"en"_s;
  QTest::newRow("stored English, --lang zh_TW") << u"en"_s << QStringList{u"--lang"_s, u"zh_TW"_s} << u"zh_TW"_s;
  QTest::newRow("nothing stored, --lang en") << QString() << QStringList{u"--lang=en"_s} << u"en"_s;
  QTest::newRow("a stored value that names no language") << u"klingon"_s << QStringList{} << u"zh_TW"_s;
}

void LanguageTest::commandLineOverridesTheStoredChoice() {
  QFETCH(QString, stored);
  QFETCH(QStringList, options);
  QFETCH(QString, language);
  test::WindowFixture fx;
  if (!stored.isEmpty()) fx.store->settings().setValue(u"View/Language"_s, stored);
  const auto translation = startedWith(options, fx.store->settings());
  QCOMPARE(activeLanguage(), language);
  TForm1& w = fx.open();
  QCOMPARE(w.Button3->text(), language == u"en"_s ? u"Start Programming"_s : u"開'始燒錄"_s);
  QCOMPARE(w.LanguageEnglish1->isChecked(), language == u"en"_s);
  // The station follows the same choice.
  w.openStation();
  QCOMPARE(w.station()->windowTitle(),
           language == u"en"_s ? u"ZELBRIX Production Station"_s : u"ZELBRIX 生產燒錄站"_s);
}

QTEST_MAIN(LanguageTest)
#include "tst_language.moc"
