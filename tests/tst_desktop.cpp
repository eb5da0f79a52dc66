// The editor among other programs: files given on its command line or dropped
// on it, names for screen readers, and a second editor on the same port.
#include <QAccessible>
#include <QDir>
#include <QMimeData>
#include <QProcess>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>

#include "app/start_up.h"
#include "app/tab_control.h"
#include "link/qt_serial_port.h"
#include "test_support.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

namespace {

enum class Route { CommandLine, DropOnWindow, DropOnCell };

// A file of the given kind in `dir`; its path, absolute.
QString makeFile(const QString& dir, const QString& kind) {
  const QString path = dir + u"/image.232"_s;
  if (kind == u"100 bytes"_s) test::writeAll(path, test::bytesOf(test::patternImage(5)).left(100));
  else if (kind == u"3000 bytes"_s) test::writeAll(path, test::bytesOf(test::patternImage(5)) + QByteArray(952, 'x'));
  else if (kind == u"folder"_s) QDir(dir).mkdir(u"image.232"_s);
  else if (kind == u"fifo"_s) ::mkfifo(QFile::encodeName(path).constData(), 0600);
  return path;  // "missing": nothing there
}

// Both windows start alike, with a cell edit that only a refresh undoes.
void prepare(TForm1& w) {
  FlashImage image = test::patternImage(2);
  image[0] = 1;
  image[kModeFlagsOffset] = FlagNineKeys;
  w.flashImage = image;
  w.refreshFromImage();
  w.CellEdits[0]->setText(u"EE"_s);
}

QMimeData* filesData(const QList<QUrl>& urls) {
  auto* data = new QMimeData;
  data->setUrls(urls);
  return data;
}

// What an open leaves behind that the user can see or that later commands use.
struct OpenResult {
  QByteArray image;
  QString caption, imagePath, firstCell;
  int fileOpened;
  bool saveEnabled;
  QStringList warnings;
  bool operator==(const OpenResult&) const = default;
};

OpenResult resultOf(test::WindowFixture& fx) {
  const TForm1& w = *fx.window;
  return {test::bytesOf(w.flashImage), w.windowTitle(),        w.ImagePath,           w.CellEdits[0]->text(),
          w.FileOpened,                w.Save1->isEnabled(),  fx.prompter.warnings};
}

char* describe(const OpenResult& r) {
  return qstrdup(qPrintable(u"caption '%1' path '%2' cell '%3' opened %4 save %5 warnings [%6] image %7"_s.arg(
      r.caption, r.imagePath, r.firstCell, QString::number(r.fileOpened), QString::number(r.saveEnabled),
      r.warnings.join(u" | "_s), QString::fromLatin1(r.image.left(8).toHex()))));
}

// Starts a read run on the in-memory port: the device acknowledges the sync frame.
void startReadRun(test::WindowFixture& fx) {
  fx.port.setDevice([written = 0](std::uint8_t) mutable {
    return ++written == 17 ? std::vector<std::uint8_t>{0x4B} : std::vector<std::uint8_t>{};
  });
  // prepare()'s cell edit is not saved: the read asks first, and goes ahead.
  fx.prompter.saveAnswers.push_back(SaveAnswer::Discard);
  fx.window->Button1->click();
}

QString editorPath() { return QStringLiteral(ZELBRIX_EDITOR_PATH); }

}  // namespace

namespace QTest {
template <>
char* toString(const OpenResult& result) {
  return describe(result);
}
}  // namespace QTest

class DesktopTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

  void arguments_data();
  void arguments();
  void editorAnswersWithoutWindow_data();
  void editorAnswersWithoutWindow();
  void outsideOpenMatchesOpen_data();
  void outsideOpenMatchesOpen();
  void dropsThatAreRefused_data();
  void dropsThatAreRefused();
  void screenReaderNames();
  void secondEditorFindsPortBusy();
};

void DesktopTest::arguments_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("action");
  QTest::addColumn<QString>("path");  // relative to the working folder; empty: none
  QTest::addColumn<bool>("station");
  QTest::addColumn<QString>("language");  // empty: none given
  using A = EditorArguments;
  QTest::newRow("none") << QStringList{} << int(A::Start) << QString() << false << QString();
  QTest::newRow("a file") << QStringList{u"keys.232"_s} << int(A::Start) << u"keys.232"_s << false << QString();
  QTest::newRow("a file like an option") << QStringList{u"--"_s, u"-k.IR"_s} << int(A::Start) << u"-k.IR"_s << false << QString();
  QTest::newRow("help") << QStringList{u"--help"_s} << int(A::ShowHelp) << QString() << false << QString();
  QTest::newRow("version") << QStringList{u"-v"_s} << int(A::ShowVersion) << QString() << false << QString();
  QTest::newRow("two files") << QStringList{u"a.232"_s, u"b.232"_s} << int(A::UsageError) << QString() << false << QString();
  QTest::newRow("unknown option") << QStringList{u"--port"_s} << int(A::UsageError) << QString() << false << QString();
  QTest::newRow("the station") << QStringList{u"--station"_s} << int(A::Start) << QString() << true << QString();
  QTest::newRow("the station with an image") << QStringList{u"--station"_s, u"lobby.232"_s} << int(A::Start)
                                             << u"lobby.232"_s << true << QString();
  QTest::newRow("English") << QStringList{u"--lang"_s, u"en"_s, u"keys.232"_s} << int(A::Start) << u"keys.232"_s
                           << false << u"en"_s;
  QTest::newRow("the designed texts") << QStringList{u"--lang=zh_TW"_s} << int(A::Start) << QString() << false
                                      << u"zh_TW"_s;
  QTest::newRow("a language as locales spell it") << QStringList{u"--lang"_s, u"zh-tw"_s, u"--station"_s}
                                                  << int(A::Start) << QString() << true << u"zh_TW"_s;
  QTest::newRow("an unknown language") << QStringList{u"--lang"_s, u"fr"_s} << int(A::UsageError) << QString()
                                       << false << QString();
  QTest::newRow("no language") << QStringList{u"--lang"_s} << int(A::UsageError) << QString() << false << QString();
}

void DesktopTest::arguments() {
  QFETCH(QStringList, arguments);
  QFETCH(int, action);
  QFETCH(QString, path);
  QFETCH(bool, station);
  const EditorArguments parsed = parseEditorArguments(QStringList{u"zelbrix"_s} + arguments);
  QCOMPARE(int(parsed.action), action);
  const std::optional<QString> expected =
      path.isEmpty() ? std::nullopt : std::optional<QString>(QDir::current().absoluteFilePath(path));
  QCOMPARE(parsed.imagePath, expected);
  QCOMPARE(parsed.station, station);
  QFETCH(QString, language);
  QCOMPARE(parsed.language, language.isEmpty() ? std::nullopt : std::optional<QString>(language));
  if (action == EditorArguments::UsageError || action == EditorArguments::ShowHelp) QVERIFY(!parsed.message.isEmpty());
}

void DesktopTest::editorAnswersWithoutWindow_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("status");
  QTest::addColumn<QString>("output");  // what stdout or stderr holds
  QTest::newRow("version") << QStringList{u"--version"_s} << 0 << u"zelbrix 1.0"_s;
  QTest::newRow("help") << QStringList{u"--help"_s} << 0 << u"Usage: zelbrix [FILE]"_s;
  QTest::newRow("two files") << QStringList{u"a.232"_s, u"b.232"_s} << 2 << u"only one image file"_s;
  QTest::newRow("unknown language") << QStringList{u"--lang"_s, u"fr"_s} << 2
                                    << u"unknown language 'fr'; the languages are: zh_TW, en"_s;
}

void DesktopTest::editorAnswersWithoutWindow() {
  QFETCH(QStringList, arguments);
  QFETCH(int, status);
  QFETCH(QString, output);
  // No display at all: these must not need one.
  QProcess editor;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const QString& name : {u"QT_QPA_PLATFORM"_s, u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s}) env.remove(name);
  editor.setProcessEnvironment(env);
  editor.start(editorPath(), arguments);
  QVERIFY(editor.waitForFinished(10000));
  QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
  QCOMPARE(editor.exitCode(), status);
  const QString printed = QString::fromUtf8(editor.readAllStandardOutput() + editor.readAllStandardError());
  QVERIFY2(printed.contains(output), qPrintable(printed));
}

void DesktopTest::outsideOpenMatchesOpen_data() {
  QTest::addColumn<int>("route");
  QTest::addColumn<QString>("kind");
  const std::pair<Route, const char*> routes[] = {
      {Route::CommandLine, "command line"}, {Route::DropOnWindow, "dropped on window"}, {Route::DropOnCell, "dropped on cell"}};
  for (const auto& [route, routeName] : routes) {
    for (const char* kind : {"100 bytes", "3000 bytes", "missing", "folder", "fifo"})
      QTest::addRow("%s, %s", routeName, kind) << int(route) << QString::fromLatin1(kind);
  }
}

void DesktopTest::outsideOpenMatchesOpen() {
  QFETCH(int, route);
  QFETCH(QString, kind);

  // The Open command on one window...
  test::WindowFixture byOpen;
  prepare(byOpen.open());
  const QString openPath = makeFile(byOpen.dir.path(), kind);
  byOpen.prompter.fileAnswers.push_back(openPath);
  byOpen.window->Open1->trigger();

  // ...and the same file from outside on another.
  test::WindowFixture fromOutside;
  TForm1& w = fromOutside.open();
  prepare(w);
  const QString path = makeFile(fromOutside.dir.path(), kind);
  switch (Route(route)) {
    case Route::CommandLine: {
      const EditorArguments parsed = parseEditorArguments({u"zelbrix"_s, path});
      QVERIFY(parsed.imagePath);
      w.openFromOutside(*parsed.imagePath);
      break;
    }
    case Route::DropOnWindow:
      QVERIFY(test::dragAndDrop(&w, *std::unique_ptr<QMimeData>(filesData({QUrl::fromLocalFile(path)}))));
      break;
    case Route::DropOnCell:
      QVERIFY(test::dragAndDrop(w.CellEdits[5], *std::unique_ptr<QMimeData>(filesData({QUrl::fromLocalFile(path)}))));
      break;
  }

  // The two folders differ; the rest must not.
  OpenResult expected = resultOf(byOpen);
  OpenResult actual = resultOf(fromOutside);
  expected.imagePath.replace(byOpen.dir.path(), u"<dir>"_s);
  actual.imagePath.replace(fromOutside.dir.path(), u"<dir>"_s);
  for (QString& text : expected.warnings) text.replace(byOpen.dir.path(), u"<dir>"_s);
  for (QString& text : actual.warnings) text.replace(fromOutside.dir.path(), u"<dir>"_s);
  QCOMPARE(actual, expected);
  QCOMPARE(w.CellEdits[5]->text(), byOpen.window->CellEdits[5]->text());  // no URL pasted into the cell
  QCOMPARE(fromOutside.prompter.unexpectedDialogs, 0);
  QCOMPARE(fromOutside.prompter.errors, QStringList{});
}

void DesktopTest::dropsThatAreRefused_data() {
  QTest::addColumn<QString>("what");
  QTest::newRow("during a run") << u"run"_s;
  QTest::newRow("two files") << u"two"_s;
  QTest::newRow("not a local file") << u"remote"_s;
  QTest::newRow("text only") << u"text"_s;
}

void DesktopTest::dropsThatAreRefused() {
  QFETCH(QString, what);
  test::WindowFixture fx;
  TForm1& w = fx.open();
  prepare(w);
  const QString path = makeFile(fx.dir.path(), u"100 bytes"_s);
  std::unique_ptr<QMimeData> data(filesData({QUrl::fromLocalFile(path)}));
  if (what == u"run"_s) {
    startReadRun(fx);
    QVERIFY(w.runs().active());
  } else if (what == u"two"_s) {
    data.reset(filesData({QUrl::fromLocalFile(path), QUrl::fromLocalFile(path)}));
  } else if (what == u"remote"_s) {
    data.reset(filesData({QUrl(u"https://example.com/image.232"_s)}));
  } else {
    data = std::make_unique<QMimeData>();
    data->setText(path);
  }
  const OpenResult before = resultOf(fx);

  QVERIFY(!test::dragAndDrop(&w, *data));
  QCOMPARE(resultOf(fx), before);
  if (what == u"run"_s) {
    // A drop that slipped through would open at once; so would the command line.
    w.openFromOutside(path);
    QCOMPARE(resultOf(fx), before);
  }
}

void DesktopTest::screenReaderNames() {
  test::WindowFixture fx;
  TForm1& w = fx.open();
  w.show();

  // Every control a user can operate, reached as a screen reader reaches it:
  // by its own name or by the label that names it.
  auto labelOf = [](QAccessibleInterface* node) {
    const auto labels = node->relations(QAccessible::Label);
    return labels.isEmpty() ? QString() : labels.constFirst().first->text(QAccessible::Name);
  };
  QStringList unnamed;
  QSet<QObject*> reached;
  std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
    if (node == nullptr) return;
    QObject* object = node->object();
    const bool control = qobject_cast<QComboBox*>(object) || qobject_cast<QLineEdit*>(object) ||
                         qobject_cast<QAbstractButton*>(object) || qobject_cast<QProgressBar*>(object) ||
                         qobject_cast<QTabBar*>(object);
    if (control) {
      reached.insert(object);
      if (node->text(QAccessible::Name).trimmed().isEmpty() && labelOf(node).trimmed().isEmpty())
        unnamed << object->objectName();
    }
    for (int i = 0; i < node->childCount(); ++i) walk(node->child(i));
  };
  walk(QAccessible::queryAccessibleInterface(&w));
  QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u", "_s)));
  for (QWidget* control : std::initializer_list<QWidget*>{w.ComboBox1, w.ComboBox3, w.ComboBox7, w.Edit1, w.ProgressBar1,
                                                          w.BitBtn1, w.Button3, w.SpeedButtons[0], w.CellEdits[111],
                                                          w.TabControl1->tabBar()})
    QVERIFY2(reached.contains(control), qPrintable(control->objectName()));

  auto nameOf = [](QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
  };
  auto listLabel = [&](QComboBox* list) { return labelOf(QAccessible::queryAccessibleInterface(list)); };
  QCOMPARE(listLabel(w.ComboBox1), u"Com Port"_s);
  QCOMPARE(listLabel(w.ComboBox2), u"TYPE"_s);
  QCOMPARE(listLabel(w.ComboBox3), u"Bit / Sec"_s);
  QCOMPARE(listLabel(w.ComboBox7), u"連結Relay "_s);
  QCOMPARE(nameOf(w.Edit1), u"傳送字數"_s);
  QCOMPARE(nameOf(w.ProgressBar1), u"進度"_s);
  QCOMPARE(nameOf(w.CellEdits[0]), u"K1 第 1 個 byte"_s);
  QCOMPARE(nameOf(w.CellEdits[111]), u"K1 第 112 個 byte"_s);
  // The cells follow the shown key, whichever way it was chosen.
  w.SpeedButton3Click();
  QCOMPARE(nameOf(w.CellEdits[17]), u"K3 第 18 個 byte"_s);
  QTest::mouseClick(w.TabControl1->tabBar(), Qt::LeftButton, {},
                    w.TabControl1->tabBar()->tabRect(8).center());
  QCOMPARE(w.ShownKey, 8);
  QCOMPARE(nameOf(w.CellEdits[0]), u"K9 第 1 個 byte"_s);
}

void DesktopTest::secondEditorFindsPortBusy() {
  // Two editors started at once, both set to the same port.
  test::PtyPair device;
  QTemporaryDir home;
  const QString ini = home.filePath(u"Corvane/Lumiset.conf"_s);
  {
    QSettings settings(ini, QSettings::IniFormat);
    settings.setValue(u"ComPortIndex"_s, 0);
    settings.setValue(u"Ports/COM1"_s, device.devicePath());
  }
  QProcess first;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(u"XDG_CONFIG_HOME"_s, home.path());
  env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
  first.setProcessEnvironment(env);
  first.start(editorPath());
  QVERIFY(first.waitForStarted());
  // The first holds the port once its process has the device open.
  const QString fdFolder = u"/proc/%1/fd"_s.arg(first.processId());
  auto holdsDevice = [&] {
    for (const QFileInfo& fd : QDir(fdFolder).entryInfoList(QDir::System | QDir::Files))
      if (fd.symLinkTarget() == device.devicePath()) return true;
    return false;
  };
  QTRY_VERIFY_WITH_TIMEOUT(holdsDevice(), 10000);

  test::TestPrompter prompter;
  QtSerialPort port;
  PortChoiceStore store(ini);
  TForm1 second(prompter, store, port);
  QCOMPARE(second.Label18->text(), u"COM Port 無法開啟"_s);
  QCOMPARE(prompter.warnings.size(), 1);
  QVERIFY2(prompter.warningDetails[0].contains(u"busy"_s), qPrintable(prompter.warningDetails[0]));
  QVERIFY(!port.isOpen());

  first.kill();
  first.waitForFinished();
}

QTEST_MAIN(DesktopTest)
#include "tst_desktop.moc"
