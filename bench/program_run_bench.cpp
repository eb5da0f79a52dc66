// Times a whole programming and verification run of the editor against
// zelbrix-sim on a pseudo-terminal, with the editor's real timers, and prints
// the figures: run time against the nominal 32.1 s, the gaps between write
// frames, the time from the closing sync to the read request, peak memory.
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/main_window.h"
#include "files/prompter.h"
#include "link/device_protocol.h"
#include "link/port_choice.h"
#include "link/qt_serial_port.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;
using Clock = std::chrono::steady_clock;

namespace {

// Notes when each byte is handed to the port and when the input is purged.
class RecordingPort final : public SerialPort {
 public:
  std::vector<Clock::time_point> writes;
  Clock::time_point lastPurge;

  bool open(const QString& path) override { return port_.open(path); }
  QString failureReason() const override { return port_.failureReason(); }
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
  void error(const QString& message) override { std::printf("error: %s\n", qPrintable(message)); }
};

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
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

  const QString ini = dir.filePath(u"settings.ini"_s);
  QSettings(ini, QSettings::IniFormat).setValue(u"Ports/COM1"_s, devicePath);
  PortChoiceStore store(ini);
  PrintingPrompter prompter;
  RecordingPort port;
  TForm1 window(prompter, store, port);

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
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);

  std::printf("programming and verification run against zelbrix-sim\n");
  std::printf("  run time              %9.1f ms (nominal %.1f ms), ratio %.4f  [goal <= 1.01: %s]\n", runMs,
              nominalMs, runMs / nominalMs, runMs / nominalMs <= 1.01 ? "met" : "MISSED");
  std::printf("  write frame gaps      min %.2f ms, max %.2f ms  [goal min >= 200 ms: %s]\n", minGap, maxGap,
              minGap >= kWriteTickMs ? "met" : "MISSED");
  std::printf("  closing sync->request %9.1f ms (nominal %d ms)\n", syncToRequest, (kRequestTick)*kReadTickMs);
  std::printf("  peak memory (RSS)     %9.1f MiB\n", double(usage.ru_maxrss) / 1024.0);
  std::printf("  editor CPU time       %9.1f ms user, %.1f ms system\n",
              usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3,
              usage.ru_stime.tv_sec * 1e3 + usage.ru_stime.tv_usec / 1e3);
  return 0;
}
