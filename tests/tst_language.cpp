// The window's language: the designed texts whatever the system locale, English
// when chosen (--lang or View › Language), and the choice kept in the settings
// file for the next start. (Every text of every window in either language:
// tst_window_texts.)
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

// The language as `zelbrix --lang <code>` (or no --lang) starts it, over these settings.
std::unique_ptr<LanguageTranslation> startedWith(const QStringList& options, QSettings& settings) {
  const EditorArguments arguments = parseEditorArguments(QStringList{u"zelbrix"_s} + options);
  if (arguments.action != EditorArguments::Start) qFatal("the arguments do not start the editor");
  return std::make_unique<LanguageTranslation>(startLanguage(arguments.language, settings));
}

}  // namespace

class LanguageTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

  void englishStatusesFitTheirLabels();
  void designedTextsStayTheDefault();
  void languageMenuStoresTheChoice_data();
  void languageMenuStoresTheChoice();
  void commandLineOverridesTheStoredChoice_data();
  void commandLineOverridesTheStoredChoice();
};

void LanguageTest::englishStatusesFitTheirLabels() {
  test::WindowFixture fx(std::nullopt);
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
  auto snapshot = [](TForm1& w) {
    return test::visibleTexts(&w) + test::visibleTexts(w.Form2) + test::visibleTexts(w.Form3);
  };
  test::WindowFixture before;
  const QStringList designed = snapshot(before.open());
  {
    test::WindowFixture english(std::nullopt);
    const auto translation = startedWith({u"--lang"_s, u"en"_s}, english.store->settings());
    QVERIFY(snapshot(english.open()) != designed);
  }
  // No choice stored, none on the command line; and a translation installed
  // before and gone again leaves nothing behind.
  test::WindowFixture after(std::nullopt);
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
    QVERIFY2(fx.prompter.informations[0].contains(u"下次啟動"_s), qPrintable(fx.prompter.informations[0]));
    QVERIFY(fx.prompter.warnings.isEmpty());
  } else {
    QVERIFY(!item->isChecked());
    QVERIFY(w.LanguageChinese1->isChecked());
    QCOMPARE(fx.prompter.warnings, QStringList{u"語言無法儲存。"_s});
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
  test::WindowFixture fx(std::nullopt);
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
