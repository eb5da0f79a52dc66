// Simulated devices for the benchmarks: zelbrix-sim processes whose logs
// are drained as they come, and what their logs say about a run.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>
#include <vector>

#include <unistd.h>

namespace zelbrix::bench {

using namespace Qt::StringLiterals;
using Clock = std::chrono::steady_clock;

// utime + stime of a live process, in ms; -1 when it cannot be read.
inline double processCpuMs(qint64 pid) {
  QFile stat(u"/proc/%1/stat"_s.arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return -1;
  const QByteArray text = stat.readAll();
  const qsizetype close = text.lastIndexOf(')');  // the name may hold spaces
  if (close < 0) return -1;
  const QList<QByteArray> fields = text.mid(close + 2).split(' ');
  if (fields.size() < 13) return -1;
  const double ticks = fields[11].toDouble() + fields[12].toDouble();  // fields 14 and 15
  return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// One simulated device; its log is drained as it comes so that a full pipe
// never holds the simulator up.
class Sim {
 public:
  // `faults`: more of the simulator's options (--stop-ack-at 5, --link PATH...).
  explicit Sim(const QString& flashPath, const QStringList& faults = {}) : flashPath_(flashPath) {
    process_.setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, &process_,
                     [this] { log_ += process_.readAllStandardOutput(); });
    process_.start(QStringLiteral(ZELBRIX_SIM_PATH), QStringList{u"--monotonic"_s, u"--flash"_s, flashPath} + faults);
  }
  ~Sim() { stop(); }

  // Waits for the "Device: " line.
  bool waitForDevice() {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    while (device_.isEmpty() && Clock::now() < deadline) {
      for (const QByteArray& line : log_.split('\n'))
        if (line.startsWith("Device: ")) device_ = QString::fromUtf8(line.mid(8)).trimmed();
      if (device_.isEmpty() && !process_.waitForReadyRead(100) && process_.state() == QProcess::NotRunning) break;
    }
    return !device_.isEmpty();
  }
  void stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
      process_.kill();
      process_.waitForFinished(2000);
    }
    log_ += process_.readAllStandardOutput();
  }
  double cpuMs() const { return processCpuMs(process_.processId()); }
  const QString& device() const { return device_; }
  const QString& flashPath() const { return flashPath_; }
  const QByteArray& log() const { return log_; }

 private:
  QProcess process_;
  QString flashPath_;
  QString device_;
  QByteArray log_;
};

// What a device's log says about its runs.
struct DeviceTimes {
  std::vector<double> writes;  // monotonic seconds of each write frame's first byte
  std::vector<double> handshakes;
  std::vector<double> closingSyncs;
  std::vector<double> readRequests;
};

inline DeviceTimes parseLog(const QByteArray& log) {
  DeviceTimes times;
  for (const QByteArray& line : log.split('\n')) {
    const qsizetype space = line.indexOf(' ');
    if (space <= 0) continue;
    bool ok = false;
    const double at = line.left(space).toDouble(&ok);
    if (!ok) continue;
    const QByteArray what = line.mid(space + 1);
    if (what.startsWith("W frame ")) times.writes.push_back(at);
    else if (what.startsWith("S handshake")) times.handshakes.push_back(at);
    else if (what.startsWith("S closing sync")) times.closingSyncs.push_back(at);
    else if (what.startsWith("R read request")) times.readRequests.push_back(at);
  }
  return times;
}

}  // namespace zelbrix::bench
