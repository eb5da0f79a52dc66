// Benchmarks of the editor, one scenario per process so that the peak memory
// of one does not carry into another (zelbrix-bench --scenario NAME):
//   program  a whole programming and verification run against zelbrix-sim on
//            a pseudo-terminal, with the editor's real timers: run time
//            against the nominal 32.1 s, the gaps between write frames, the
//            time from the closing sync to the read request, peak memory;
//   vanish   the idle window's port disappears as if the adapter were pulled
//            out: CPU time in the 3 s after, and what the port label says;
//   flood    a device streams bytes nobody asked for at the idle window:
//            peak memory.
// It prints figures with their goals; it is not a test.
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QProcess>
#include <QSettings>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "app/main_window.h"
#include "bench_usage.h"
#include "files/prompter.h"
#include "link/device_protocol.h"
#include "link/port_choice.h"
#include "link/qt_serial_port.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;
using namespace zelbrix::bench;
using Clock = std::chrono::steady_clock;

namespace {

// Notes when each byte is handed to the port and when the input is purged.
class RecordingPort final : public SerialPort {
 public:
  std::vector<Clock::time_point> writes;
  Clock::time_point lastPurge;

  bool open(const QString& path) override { return port_.open(path); }
  PortOpenFailure openFailure() const override { return port_.openFailure(); }
  bool isOpen() const override { return port_.isOpen(); }
  void ClosePort() override { port_.ClosePort(); }
  void WritePortByte(std::uint8_t byte) override {
    writes.push_back(Clock::now());
    port_.WritePortByte(byte);
  }
  std::size_t ReadPort(std::span<std::uint8_t> buffer) override { return port_.ReadPort(buffer); }
  std::size_t pendingInput() const override { return port_.pendingInput(); }
  void PurgePortInput() override {
    port_.PurgePortInput();
    lastPurge = Clock::now();
  }

 private:
  QtSerialPort port_;
};

// Nobody is there to answer: boxes are printed, never shown.
class PrintingPrompter final : public Prompter {
 public:
  std::optional<QString> chooseFile(QFileDialog&) override { return std::nullopt; }
  void runModal(QDialog&) override {}
  void warning(const QString& text, const QString& details) override {
    std::printf("warning: %s %s\n", qPrintable(text), qPrintable(details));
  }
  void inform(const QString& text) override { std::printf("information: %s\n", qPrintable(text)); }
  void error(const QString& message) override { std::printf("error: %s\n", qPrintable(message)); }
  bool ask(const QString& text, const QString&) override {
    std::printf("question, answered No: %s\n", qPrintable(text));
    return false;
  }
  bool setUpPrinter(QPrinter&) override { return false; }
  SaveAnswer askToSave(const QString& text) override {
    std::printf("question, answered Cancel: %s\n", qPrintable(text));
    return SaveAnswer::Cancel;
  }
};

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Lets the event loop run for a while, as an idle editor does.
void runEventsFor(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

// A pseudo-terminal made here, standing in for a serial adapter. The device
// end is held open so the terminal lives however the editor opens and closes.
class Pty {
 public:
  Pty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    path_ = QString::fromLocal8Bit(ptsname(master_));
    slave_ = ::open(ptsname(master_), O_RDWR | O_NOCTTY);
    termios raw{};
    if (slave_ < 0 || tcgetattr(slave_, &raw) != 0) return;
    cfmakeraw(&raw);
    tcsetattr(slave_, TCSANOW, &raw);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    ok_ = true;
  }
  ~Pty() { unplug(); }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  bool ok() const { return ok_; }
  const QString& path() const { return path_; }
  int master() const { return master_; }
  // Every end this process holds goes, as when an adapter is pulled out.
  void unplug() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
    slave_ = master_ = -1;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  QString path_;
  bool ok_ = false;
};

// Writes the settings that lead COM1 to `devicePath`; with no stored index
// the editor falls back to COM1, never to one of this machine's own ports.
QString settingsLeadingTo(const QTemporaryDir& dir, const QString& devicePath) {
  const QString ini = dir.filePath(u"settings.ini"_s);
  QSettings(ini, QSettings::IniFormat).setValue(u"Ports/COM1"_s, devicePath);
  return ini;
}

// The editor window, shown, on a port that leads to `devicePath`.
class IdleEditor {
 public:
  explicit IdleEditor(const QString& devicePath)
      : ini_(settingsLeadingTo(dir_, devicePath)), store_(ini_), window(prompter_, store_, port) {
    window.show();
  }
  bool portReady() const { return window.PortName == u"COM1"_s && port.isOpen(); }

 private:
  QTemporaryDir dir_;
  QString ini_;
  PortChoiceStore store_;
  PrintingPrompter prompter_;

 public:
  QtSerialPort port;
  TForm1 window;
};

const QString kPortFailedText = u"COM Port 無法開啟"_s;

// ---------------------------------------------------------------- program

int runProgram() {
  QTemporaryDir dir;

  QProcess sim;
  sim.start(QStringLiteral(ZELBRIX_SIM_PATH), {u"--flash"_s, dir.filePath(u"flash.bin"_s)});
  QString devicePath;
  while (devicePath.isEmpty() && sim.waitForReadyRead(5000)) {
    const QString line = QString::fromUtf8(sim.readLine()).trimmed();
    if (line.startsWith(u"Device: "_s)) devicePath = line.mid(8);
  }
  if (devicePath.isEmpty()) {
    std::fprintf(stderr, "the simulator did not start\n");
    return 1;
  }
  QObject::connect(&sim, &QProcess::readyRead, [&] { sim.readAll(); });  // its frame log is not needed

  const QString ini = settingsLeadingTo(dir, devicePath);
  PortChoiceStore store(ini);
  PrintingPrompter prompter;
  RecordingPort port;
  TForm1 window(prompter, store, port);
  if (window.PortName != u"COM1"_s || !port.isOpen()) {
    std::printf("the editor did not open COM1 (%s): no run\n", qPrintable(devicePath));
    return 1;
  }

  const Clock::time_point start = Clock::now();
  window.Button3Click();
  const QString ok = u"檢驗內容成功 "_s;
  const QString failed = u"檢驗內容失敗 !"_s;
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (window.Label17->text() == ok || window.Label17->text() == failed) loop.quit();
  });
  poll.start(20);
  QTimer::singleShot(90000, &loop, &QEventLoop::quit);
  loop.exec();
  sim.terminate();
  sim.waitForFinished(3000);

  const int expectedWrites = kFrameLength * (1 + kFrameCount + 2);
  if (window.Label17->text() != ok || int(port.writes.size()) != expectedWrites) {
    std::printf("run did not succeed: status '%s', %zu bytes sent\n", qPrintable(window.Label17->text()),
                port.writes.size());
    return 1;
  }

  const double nominalMs = kPauseAfterHandshakeMs + kFrameCount * kWriteTickMs + kAnswerTick * kReadTickMs;
  const double runMs = ms(port.lastPurge - start);
  auto frameStart = [&](int frame) { return port.writes[std::size_t(frame * kFrameLength)]; };
  double minGap = 1e9, maxGap = 0;
  for (int frame = 1; frame < kFrameCount; ++frame) {
    const double gap = ms(frameStart(frame + 1) - frameStart(frame));
    minGap = std::min(minGap, gap);
    maxGap = std::max(maxGap, gap);
  }
  const double syncToRequest = ms(frameStart(kFrameCount + 2) - frameStart(kFrameCount + 1));
  const rusage usage = usageNow();

  std::printf("programming and verification run against zelbrix-sim\n");
  std::printf("  run time              %9.1f ms (nominal %.1f ms), ratio %.4f  [goal <= 1.01: %s]\n", runMs,
              nominalMs, runMs / nominalMs, verdict(runMs / nominalMs <= 1.01));
  std::printf("  write frame gaps      min %.2f ms, max %.2f ms  [goal min >= 200 ms: %s]\n", minGap, maxGap,
              verdict(minGap >= kWriteTickMs));
  std::printf("  closing sync->request %9.1f ms (nominal %d ms)\n", syncToRequest, (kRequestTick)*kReadTickMs);
  std::printf("  peak memory (RSS)     %9.1f MiB\n", peakMiB(usage));
  std::printf("  editor CPU time       %9.1f ms user, %.1f ms system\n", timevalMs(usage.ru_utime), timevalMs(usage.ru_stime));
  return 0;
}

// ---------------------------------------------------------------- vanish

constexpr int kVanishWatchMs = 3000;
constexpr double kVanishCpuGoalMs = 100;

// The shown editor on `pty`, its start-up work settled; nothing (with the
// reason printed) when the terminal or the editor's port is not there. The
// editor is only made on a terminal that exists, so that COM1 never falls
// back to one of this machine's own ports.
std::unique_ptr<IdleEditor> idleEditorOn(const Pty& pty) {
  if (!pty.ok()) {
    std::printf("no pseudo-terminal could be made\n");
    return nullptr;
  }
  auto editor = std::make_unique<IdleEditor>(pty.path());
  if (!editor->portReady()) {
    std::printf("the editor did not open COM1 (%s): no measurement\n", qPrintable(pty.path()));
    return nullptr;
  }
  runEventsFor(500);
  return editor;
}

int runVanish() {
  Pty pty;
  const std::unique_ptr<IdleEditor> editor = idleEditorOn(pty);
  if (!editor) return 1;

  // The same stretch with the device present, for comparison.
  const rusage idleBefore = usageNow();
  runEventsFor(kVanishWatchMs);
  const rusage idleAfter = usageNow();

  const QString labelBefore = editor->window.Label18->text();
  double labelAfterMs = -1;
  const Clock::time_point unplugged = Clock::now();
  const rusage before = usageNow();
  pty.unplug();
  // Watched cheaply until it changes; the watching counts against the goal.
  QTimer watchLabel;
  QObject::connect(&watchLabel, &QTimer::timeout, [&] {
    if (editor->window.Label18->text() == kPortFailedText) {
      labelAfterMs = ms(Clock::now() - unplugged);
      watchLabel.stop();
    }
  });
  watchLabel.start(10);
  runEventsFor(kVanishWatchMs);
  const rusage after = usageNow();
  const double wallMs = ms(Clock::now() - unplugged);

  const double cpu = cpuMs(after) - cpuMs(before);
  const QString label = editor->window.Label18->text();
  std::printf("idle editor, device vanishes (%s closed at both ends)\n", qPrintable(pty.path()));
  std::printf("  CPU before the loss   %9.1f ms in %d ms (user %.1f, system %.1f)\n",
              cpuMs(idleAfter) - cpuMs(idleBefore), kVanishWatchMs,
              timevalMs(idleAfter.ru_utime) - timevalMs(idleBefore.ru_utime), timevalMs(idleAfter.ru_stime) - timevalMs(idleBefore.ru_stime));
  std::printf("  CPU after the loss    %9.1f ms in %.0f ms (user %.1f, system %.1f), %ld+%ld context switches"
              "  [goal <= %.0f ms in 3 s: %s]\n",
              cpu, wallMs, timevalMs(after.ru_utime) - timevalMs(before.ru_utime), timevalMs(after.ru_stime) - timevalMs(before.ru_stime),
              after.ru_nvcsw - before.ru_nvcsw, after.ru_nivcsw - before.ru_nivcsw, kVanishCpuGoalMs,
              verdict(cpu <= kVanishCpuGoalMs));
  std::printf("  port label            '%s' before, '%s' after", qPrintable(labelBefore), qPrintable(label));
  if (labelAfterMs >= 0) std::printf(" (changed %.0f ms after the loss)", labelAfterMs);
  std::printf("  [goal shows '%s': %s]\n", qPrintable(kPortFailedText), verdict(label == kPortFailedText));
  std::printf("  port still open       %s\n", editor->port.isOpen() ? "yes" : "no");
  std::printf("  peak memory (RSS)     %9.1f MB\n", peakMB(after));
  return 0;
}

// ---------------------------------------------------------------- flood

constexpr qint64 kFloodBytes = 64LL * 1024 * 1024;
constexpr qint64 kFloodChunk = 64 * 1024;
constexpr int kFloodDeadlineMs = 180000;
constexpr double kFloodRssGoalMB = 60;

int runFlood() {
  Pty pty;
  const std::unique_ptr<IdleEditor> editor = idleEditorOn(pty);
  if (!editor) return 1;
  const rusage before = usageNow();

  // Bytes no frame asked for, in chunks; the event loop runs between them
  // and whenever the terminal is full, so the window takes them in as it
  // would from a device.
  std::vector<char> chunk(static_cast<std::size_t>(kFloodChunk));
  for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = char(std::uint8_t(i * 131 + (i >> 7)));
  qint64 sent = 0;
  qint64 chunkDone = 0;
  int writeError = 0;
  QEventLoop loop;
  QSocketNotifier writable(pty.master(), QSocketNotifier::Write);
  QObject::connect(&writable, &QSocketNotifier::activated, [&] {
    // At most one chunk per turn of the loop.
    while (chunkDone < kFloodChunk) {
      const ssize_t n = ::write(pty.master(), chunk.data() + chunkDone, std::size_t(kFloodChunk - chunkDone));
      if (n > 0) {
        chunkDone += n;
        sent += n;
        continue;
      }
      if (n < 0 && errno != EAGAIN && errno != EINTR) {
        writeError = errno;
        loop.quit();
      }
      return;  // full: wait for the window to read
    }
    chunkDone = 0;
    if (sent >= kFloodBytes) loop.quit();
  });
  bool deadlineHit = false;
  QTimer::singleShot(kFloodDeadlineMs, &loop, [&] {
    deadlineHit = true;
    loop.quit();
  });
  const Clock::time_point start = Clock::now();
  loop.exec();
  const double floodMs = ms(Clock::now() - start);
  writable.setEnabled(false);
  runEventsFor(500);  // what is still in the terminal is taken in too
  const rusage after = usageNow();

  const double sentMiB = double(sent) / (1024.0 * 1024.0);
  std::printf("idle editor, device floods the port with unasked bytes (%s)\n", qPrintable(pty.path()));
  std::printf("  bytes sent            %lld (%.1f MiB of %.0f MiB) in %.0f ms, %.1f MiB/s", static_cast<long long>(sent),
              sentMiB, double(kFloodBytes) / (1024.0 * 1024.0), floodMs, sentMiB / (floodMs / 1000.0));
  if (deadlineHit) std::printf("  (stopped at the %d s deadline)", kFloodDeadlineMs / 1000);
  if (writeError != 0) std::printf("  (write failed: %s)", std::strerror(writeError));
  std::printf("\n");
  std::printf("  peak memory (RSS)     %9.1f MB (%.1f MiB); %.1f MB before the flood  [goal <= %.0f MB: %s]\n",
              peakMB(after), peakMiB(after), peakMB(before), kFloodRssGoalMB, verdict(peakMB(after) <= kFloodRssGoalMB));
  std::printf("  CPU during the flood  %9.1f ms (user %.1f, system %.1f)\n", cpuMs(after) - cpuMs(before),
              timevalMs(after.ru_utime) - timevalMs(before.ru_utime), timevalMs(after.ru_stime) - timevalMs(before.ru_stime));
  std::printf("  afterwards            port %s, %zu bytes waiting, label '%s'\n",
              editor->port.isOpen() ? "open" : "closed", editor->port.pendingInput(),
              qPrintable(editor->window.Label18->text()));
  return sent >= kFloodBytes ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  QString scenario = u"program"_s;
  const QStringList args = QApplication::arguments();
  for (qsizetype i = 1; i < args.size(); ++i) {
    if (args[i] == u"--scenario"_s && i + 1 < args.size()) scenario = args[++i];
    else if (args[i].startsWith(u"--scenario="_s)) scenario = args[i].mid(11);
    else {
      std::fprintf(stderr, "usage: zelbrix-bench [--scenario program|vanish|flood]\n");
      return 2;
    }
  }
  if (scenario == u"program"_s) return runProgram();
  if (scenario == u"vanish"_s) return runVanish();
  if (scenario == u"flood"_s) return runFlood();
  std::fprintf(stderr, "zelbrix-bench: unknown scenario '%s' (program, vanish or flood)\n", qPrintable(scenario));
  return 2;
}
