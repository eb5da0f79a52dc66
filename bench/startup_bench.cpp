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
#include <QProcess>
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


// Nobody is there to answer: boxes are printed to stderr, never shown.
class SilentPrompter final : public Prompter {
 public:
  std::optional<QString> chooseFile(QFileDialog&) override { return std::nullopt; }
  void runModal(QDialog&) override {}
  void warning(const QString& text, const QString& details) override {
    std::fprintf(stderr, "warning: %s %s\n", qPrintable(text), qPrintable(details));
  }
  void inform(const QString& text) override { std::fprintf(stderr, "information: %s\n", qPrintable(text)); }
  void error(const QString& message) override { std::fprintf(stderr, "error: %s\n", qPrintable(message)); }
  bool ask(const QString&, const QString&) override { return false; }
  bool setUpPrinter(QPrinter&) override { return false; }
  SaveAnswer askToSave(const QString&) override { return SaveAnswer::Cancel; }
};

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

// One window in this process: prints "<ms to appear> <peak MiB>". The editor
// is given its settings file; the content window gets an empty name.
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
  return appearedMs >= 0 ? 0 : 1;
}

struct Sample {
  double ms;
  double mib;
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
  const QStringList fields = QString::fromUtf8(child.readAllStandardOutput()).simplified().split(u' ');
  if (fields.size() != 2) return false;
  samples.push_back({fields[0].toDouble(), fields[1].toDouble()});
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
