// A serial port that notes every byte a run hands to it, with the time it
// was handed over: a run's timing seen from outside its own report.
#pragma once

#include <QString>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "link/port_run.h"
#include "link/serial_port.h"

namespace zelbrix::test {

struct WrittenByte {
  std::chrono::steady_clock::time_point at;
  std::uint8_t byte = 0;
};

// What the ports it makes were given, by device, one list per open.
class WriteRecorder {
 public:
  // Serial ports (QtSerialPort) that note what they are given here; the
  // runs' threads may share the recorder.
  PortRun::PortFactory factory();
  std::vector<std::vector<WrittenByte>> opensOf(const QString& devicePath) const;
  // When each write frame's letter was handed over, in milliseconds from
  // the open: every frame is 17 bytes, letter first.
  static std::vector<double> writeFrameTimes(const std::vector<WrittenByte>& written);

  void opened(const QString& devicePath);
  void wrote(const QString& devicePath, std::uint8_t byte);

 private:
  mutable std::mutex mutex_;
  std::map<QString, std::vector<std::vector<WrittenByte>>> opens_;
};

}  // namespace zelbrix::test
