// Start-up of the editor window against a bare Qt window with the same kinds
// of content (a label of Traditional Chinese text and 112 line edits), each
// started as a process of its own: the time from starting the process until
// its window has appeared (polled every 10 ms, as a user's eye would not
// notice less) and the peak memory once it is up. It prints the medians and
// their ratios against the goals; it is not a test.
//
//   zelbrix-startup-bench [RUNS]   runs each window RUNS times (default 15)
#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <sys/resource.h>

#include <fcntl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/main_window.h"
#include "bench_prompter.h"
#include "bench_usage.h"
#include "files/prompter.h"
#include "link/port_choice.h"
#include "link/qt_serial_port.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;
using namespace zelbrix::bench;

namespace {

constexpr int kPollMs = 10;
// Painting and the rest of the first turns of the event loop, counted into
// the peak memory.
constexpr int kSettleMs = 300;
constexpr double kStartupGoal = 1.3;
constexpr double kMemoryGoal = 1.15;

qint64 monotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
}



// The bare window: what any Qt window with this content costs.
std::unique_ptr<QWidget> contentWindow() {
  auto window = std::make_unique<QWidget>();
  window->resize(695, 511);
  auto* grid = new QGridLayout(window.get());
  grid->addWidget(new QLabel(u"傳送字數 : 以 ASCII 方式下達 讀取 Flash 內容 開始燒錄 連結Relay 檢驗內容成功"_s), 0, 0, 1, 16);
  for (int i = 0; i < kKeyDataLength; ++i) grid->addWidget(new QLineEdit(u"00"_s), 1 + i / 16, i % 16);
  return window;
}

// The editor's settings for every run, made once: COM1, the stored choice,
// leads to a pseudo-terminal, so that the editor opens a port as it does at a
// bench, and never one of this machine's.
struct EditorSetting {
  QTemporaryDir dir;
  int master = -1;
  int slave = -1;
  QString ini;

  EditorSetting() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    slave = ::open(ptsname(master), O_RDWR | O_NOCTTY);
    termios raw{};
    if (slave < 0 || tcgetattr(slave, &raw) != 0) return;
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    ini = dir.filePath(u"settings.ini"_s);
    QSettings settings(ini, QSettings::IniFormat);
    settings.setValue(u"ComPortIndex"_s, 0);
    settings.setValue(u"Ports/COM1"_s, QString::fromLocal8Bit(ptsname(master)));
  }
  ~EditorSetting() {
    if (slave >= 0) ::close(slave);
    if (master >= 0) ::close(master);
  }
  bool ok() const { return !ini.isEmpty(); }
};

// The resident KiB of each shared library mapped into this process.
QMap<QString, qint64> residentLibraries() {
  QMap<QString, qint64> kib;
  QFile smaps(u"/proc/self/smaps"_s);
  if (!smaps.open(QIODevice::ReadOnly)) return kib;
  QString library;
  for (const QByteArray& line : smaps.readAll().split('\n')) {
    if (!line.isEmpty() && !(line.front() >= 'A' && line.front() <= 'Z')) {
      // A mapping's first line: address range, flags, offset, device, inode, path.
      const QList<QByteArray> fields = line.simplified().split(' ');
      const QString path = fields.size() >= 6 ? QString::fromUtf8(fields.last()) : QString();
      library = path.contains(u".so"_s) ? QFileInfo(path).fileName() : QString();
    } else if (!library.isEmpty() && line.startsWith("Rss:")) {
      kib[library] += line.mid(4).trimmed().split(' ').front().toLongLong();
    }
  }
  return kib;
}

// One window in this process: prints "<ms to appear> <peak MiB>", then a
// line of "<library>=<resident KiB>" pairs. The editor is given its
// settings file; the content window gets an empty name.
int runChild(int argc, char** argv, const QString& editorSettings, qint64 launchedNs) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(u"zelbrix"_s);

  SilentPrompter prompter;
  std::unique_ptr<PortChoiceStore> store;
  std::unique_ptr<QtSerialPort> port;
  std::unique_ptr<QWidget> window;
  if (!editorSettings.isEmpty()) {
    store = std::make_unique<PortChoiceStore>(editorSettings);
    port = std::make_unique<QtSerialPort>();
    window = std::make_unique<TForm1>(prompter, *store, *port);
  } else {
    window = contentWindow();
  }
  window->show();

  double appearedMs = -1;
  QTimer poll;
  poll.setTimerType(Qt::PreciseTimer);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    const QWindow* handle = window->windowHandle();
    if (appearedMs >= 0 || handle == nullptr || !handle->isExposed()) return;
    appearedMs = double(monotonicNs() - launchedNs) / 1e6;
    // exit(), not quit(): quit() would first ask every window to close.
    QTimer::singleShot(kSettleMs, &app, [] { QCoreApplication::exit(0); });
  });
  poll.start(kPollMs);
  QApplication::exec();
  std::printf("%.1f %.2f\n", appearedMs, peakMiB(usageNow()));
  const QMap<QString, qint64> libraries = residentLibraries();
  for (auto it = libraries.begin(); it != libraries.end(); ++it) std::printf("%s=%lld ", qPrintable(it.key()), it.value());
  std::printf("\n");
  return appearedMs >= 0 ? 0 : 1;
}

struct Sample {
  double ms;
  double mib;
  QMap<QString, qint64> libraries;  // resident KiB
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// `editorSettings` empty: the content window.
bool runOnce(const QString& editorSettings, std::vector<Sample>& samples) {
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  const qint64 launched = monotonicNs();
  child.start(QCoreApplication::applicationFilePath(), {u"--child"_s, QString::number(launched), editorSettings});
  if (!child.waitForFinished(30000) || child.exitCode() != 0) {
    std::printf("the %s window did not come up\n", editorSettings.isEmpty() ? "content" : "editor");
    return false;
  }
  const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(u'\n');
  const QStringList fields = lines.value(0).simplified().split(u' ');
  if (fields.size() != 2) return false;
  Sample sample{fields[0].toDouble(), fields[1].toDouble(), {}};
  for (const QString& pair : lines.value(1).split(u' ', Qt::SkipEmptyParts))
    sample.libraries.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1).toLongLong());
  samples.push_back(sample);
  return true;
}


int runDriver(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int runs = 15;
  if (argc > 1) runs = std::max(1, QString::fromLocal8Bit(argv[1]).toInt());
  const EditorSetting setting;
  if (!setting.ok()) {
    std::printf("no pseudo-terminal could be made\n");
    return 1;
  }
  std::vector<Sample> content, editor;
  // Alternating, so that a busy moment of the machine falls on both.
  for (int i = 0; i < runs; ++i) {
    if (!runOnce(QString(), content) || !runOnce(setting.ini, editor)) return 1;
  }
  auto medianOf = [](const std::vector<Sample>& samples, double Sample::*field) {
    std::vector<double> values;
    for (const Sample& s : samples) values.push_back(s.*field);
    return median(values);
  };
  const double contentMs = medianOf(content, &Sample::ms), editorMs = medianOf(editor, &Sample::ms);
  const double contentMiB = medianOf(content, &Sample::mib), editorMiB = medianOf(editor, &Sample::mib);
  const double timeRatio = editorMs / contentMs, memoryRatio = editorMiB / contentMiB;
  std::printf("editor start-up against a content window (a label of Traditional Chinese text and 112 line edits),\n"
              "each in its own process, median of %d runs\n", runs);
  std::printf("  window appears (polled every %d ms)  content %7.1f ms, editor %7.1f ms, ratio %.2f  [goal <= %.2f: %s]\n",
              kPollMs, contentMs, editorMs, timeRatio, kStartupGoal, verdict(timeRatio <= kStartupGoal));
  std::printf("  peak memory (RSS)                    content %7.1f MiB, editor %7.1f MiB, ratio %.2f  [goal <= %.2f: %s]\n",
              contentMiB, editorMiB, memoryRatio, kMemoryGoal, verdict(memoryRatio <= kMemoryGoal));
  // What Qt SQL (the station's database) and Qt Print Support (the sheet's
  // printing) cost at start: the resident pages of their libraries and of
  // what they bring, in the last run. Both windows run from this program,
  // which links them; a bare Qt program would map none of them.
  const QRegularExpression database(u"Qt6Sql|libpq|ssl|crypto|ldap|lber|sasl|gssapi|krb5|keyutils|com_err"_s);
  const QRegularExpression printing(u"Qt6PrintSupport|cups|avahi|gnutls|nettle|hogweed|tasn1|idn2|p11-kit|unistring|gmp"_s);
  auto residentOf = [](const QMap<QString, qint64>& libraries, const QRegularExpression& which) {
    qint64 kib = 0;
    for (auto it = libraries.begin(); it != libraries.end(); ++it)
      if (which.match(it.key()).hasMatch()) kib += it.value();
    return double(kib) / 1024;
  };
  const auto& mine = editor.back().libraries;
  std::printf("  resident in the editor at the end of its last run (the content window maps the same, as this program does):\n"
              "    Qt SQL, libpq and the libraries they bring      %5.1f MiB\n"
              "    Qt Print Support, CUPS and the libraries theirs %5.1f MiB\n",
              residentOf(mine, database), residentOf(mine, printing));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && qstrcmp(argv[1], "--child") == 0) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const qint64 launched = QByteArray(argv[2]).toLongLong();
    const QString editorSettings = QString::fromLocal8Bit(argv[3]);
    int childArgc = 1;
    return runChild(childArgc, argv, editorSettings, launched);
  }
  return runDriver(argc, argv);
}
