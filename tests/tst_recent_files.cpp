// The recent files list in a settings file of the test's own.
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "files/recent_files.h"
#include "test_support.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

class RecentFilesTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { QFile::remove(settingsPath()); }
  void eightMostRecentFirst();
  void sameFileListedOnce_data();
  void sameFileListedOnce();
  void missingEntriesAndStoredList();
  void handEditedList();
  void settingsThatCannotBeWritten();
  void damagedSettingsFileTakesTheList();

 private:
  QTemporaryDir dir_;
  QString settingsPath() const { return dir_.filePath(u"settings.ini"_s); }
  QString file(const QString& name) const { return dir_.filePath(name); }
};

void RecentFilesTest::eightMostRecentFirst() {
  QSettings settings(settingsPath(), QSettings::IniFormat);
  RecentFiles recent(settings);
  QVERIFY(recent.paths().isEmpty());
  QStringList added;
  for (int i = 1; i <= 10; ++i) {
    added.prepend(file(u"f%1.232"_s.arg(i)));
    QVERIFY(recent.add(added.first()));
  }
  QCOMPARE(recent.paths(), added.mid(0, 8));
  QCOMPARE(recent.paths().first(), file(u"f10.232"_s));
  QCOMPARE(recent.paths().last(), file(u"f3.232"_s));
}

void RecentFilesTest::sameFileListedOnce_data() {
  QTest::addColumn<QString>("again");  // "DIR" stands for the test's folder
  QTest::newRow("same path") << u"DIR/b.232"_s;
  QTest::newRow("through ..") << u"DIR/sub/../b.232"_s;
  QTest::newRow("through .") << u"DIR/./b.232"_s;
  QTest::newRow("doubled slash") << u"DIR//b.232"_s;
}

void RecentFilesTest::sameFileListedOnce() {
  QFETCH(QString, again);
  QSettings settings(settingsPath(), QSettings::IniFormat);
  RecentFiles recent(settings);
  for (const QString& name : {u"a.232"_s, u"b.232"_s, u"c.232"_s}) QVERIFY(recent.add(file(name)));
  QVERIFY(recent.add(again.replace(u"DIR"_s, dir_.path())));
  QCOMPARE(recent.paths(), (QStringList{file(u"b.232"_s), file(u"c.232"_s), file(u"a.232"_s)}));

  // A relative path is the file in the current folder.
  const QString current = QDir::currentPath();
  QVERIFY(QDir::setCurrent(dir_.path()));
  QVERIFY(recent.add(u"a.232"_s));
  QDir::setCurrent(current);
  QCOMPARE(recent.paths(), (QStringList{file(u"a.232"_s), file(u"b.232"_s), file(u"c.232"_s)}));
}

void RecentFilesTest::missingEntriesAndStoredList() {
  test::writeAll(file(u"here.232"_s), QByteArray(kImageSize, '\0'));
  test::writeAll(file(u"gone.IR"_s), QByteArray(kImageSize, '\0'));
  QVERIFY(QDir(dir_.path()).mkpath(u"folder.232"_s));
  {
    QSettings settings(settingsPath(), QSettings::IniFormat);
    RecentFiles recent(settings);
    for (const QString& name : {u"never.232"_s, u"folder.232"_s, u"gone.IR"_s, u"here.232"_s})
      QVERIFY(recent.add(file(name)));
  }
  QVERIFY(QFile::remove(file(u"gone.IR"_s)));

  // Another start of the editor reads the same list.
  QSettings settings(settingsPath(), QSettings::IniFormat);
  const auto entries = RecentFiles(settings).entries();
  QCOMPARE(entries.size(), std::size_t(4));
  const std::vector<std::pair<QString, bool>> expected{
      {u"here.232"_s, true}, {u"gone.IR"_s, false}, {u"folder.232"_s, false}, {u"never.232"_s, false}};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    QCOMPARE(entries[i].path, file(expected[i].first));
    QCOMPARE(entries[i].available, expected[i].second);
  }
}

void RecentFilesTest::handEditedList() {
  {
    QSettings settings(settingsPath(), QSettings::IniFormat);
    const QStringList stored{file(u"a.232"_s), QString(), file(u"a.232"_s), file(u"x/../b.232"_s),
                             file(u"c.232"_s), file(u"d.232"_s), file(u"e.232"_s), file(u"f.232"_s),
                             file(u"g.232"_s), file(u"h.232"_s), file(u"i.232"_s)};
    settings.beginWriteArray(u"RecentFiles"_s, int(stored.size()));
    for (int i = 0; i < stored.size(); ++i) {
      settings.setArrayIndex(i);
      settings.setValue(u"path"_s, stored[i]);
    }
    settings.endArray();
  }
  QSettings settings(settingsPath(), QSettings::IniFormat);
  RecentFiles recent(settings);
  const QStringList eight{file(u"a.232"_s), file(u"b.232"_s), file(u"c.232"_s), file(u"d.232"_s),
                          file(u"e.232"_s), file(u"f.232"_s), file(u"g.232"_s), file(u"h.232"_s)};
  QCOMPARE(recent.paths(), eight);
  // The next add rewrites the list whole: nothing of the old one is left behind.
  QVERIFY(recent.add(file(u"z.232"_s)));
  settings.sync();
  QSettings reread(settingsPath(), QSettings::IniFormat);
  QCOMPARE(reread.beginReadArray(u"RecentFiles"_s), 8);
  reread.endArray();
  QCOMPARE(RecentFiles(reread).paths(), QStringList{file(u"z.232"_s)} + eight.mid(0, 7));
}

void RecentFilesTest::settingsThatCannotBeWritten() {
  // A settings file inside a "folder" that is a plain file: even root cannot write it.
  test::writeAll(file(u"plain"_s), "x");
  QSettings settings(file(u"plain/settings.ini"_s), QSettings::IniFormat);
  RecentFiles recent(settings);
  QString error;
  QVERIFY(!recent.add(file(u"a.232"_s), &error));
  QVERIFY2(error.contains(u"plain/settings.ini"_s), qPrintable(error));
}

// Qt reports a file it could not read whole (the port choice's warning tells
// of that); the list is stored all the same.
void RecentFilesTest::damagedSettingsFileTakesTheList() {
  test::writeAll(settingsPath(), "ComPortIndex=4\n\x01\x02\xff\xfe junk\n");
  QSettings settings(settingsPath(), QSettings::IniFormat);
  RecentFiles recent(settings);
  QString error;
  QVERIFY2(recent.add(file(u"a.232"_s), &error), qPrintable(error));
  QSettings reread(settingsPath(), QSettings::IniFormat);
  QCOMPARE(RecentFiles(reread).paths(), QStringList{file(u"a.232"_s)});
}

QTEST_APPLESS_MAIN(RecentFilesTest)
#include "tst_recent_files.moc"
