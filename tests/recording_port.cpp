#include "recording_port.h"

#include "link/device_protocol.h"
#include "link/qt_serial_port.h"

namespace zelbrix::test {
namespace {

class RecordingPort final : public SerialPort {
 public:
  explicit RecordingPort(WriteRecorder& recorder) : recorder_(recorder) {}

  bool open(const QString& devicePath) override {
    port_.setLineSettings(lineSettings());
    port_.setLostHandler([this] { reportLost(); });
    device_ = devicePath;
    recorder_.opened(devicePath);
    return port_.open(devicePath);
  }
  PortOpenFailure openFailure() const override { return port_.openFailure(); }
  bool isOpen() const override { return port_.isOpen(); }
  void ClosePort() override { port_.ClosePort(); }
  void WritePortByte(std::uint8_t byte) override {
    if (port_.isOpen()) recorder_.wrote(device_, byte);
    port_.WritePortByte(byte);
  }
  std::size_t ReadPort(std::span<std::uint8_t> buffer) override { return port_.ReadPort(buffer); }
  void PurgePortInput() override { port_.PurgePortInput(); }
  std::size_t pendingInput() const override { return port_.pendingInput(); }
  std::optional<std::chrono::steady_clock::time_point> lastReadArrival() const override {
    return port_.lastReadArrival();
  }

 private:
  WriteRecorder& recorder_;
  QtSerialPort port_;
  QString device_;
};

}  // namespace

PortRun::PortFactory WriteRecorder::factory() {
  return [this] { return std::make_unique<RecordingPort>(*this); };
}

void WriteRecorder::opened(const QString& devicePath) {
  const std::lock_guard lock(mutex_);
  opens_[devicePath].emplace_back();
}

void WriteRecorder::wrote(const QString& devicePath, std::uint8_t byte) {
  const auto now = std::chrono::steady_clock::now();
  const std::lock_guard lock(mutex_);
  opens_[devicePath].back().push_back({now, byte});
}

std::vector<std::vector<WrittenByte>> WriteRecorder::opensOf(const QString& devicePath) const {
  const std::lock_guard lock(mutex_);
  const auto it = opens_.find(devicePath);
  return it == opens_.end() ? std::vector<std::vector<WrittenByte>>{} : it->second;
}

std::vector<double> WriteRecorder::writeFrameTimes(const std::vector<WrittenByte>& written) {
  std::vector<double> times;
  if (written.empty()) return times;
  for (std::size_t i = 0; i < written.size(); i += kFrameLength)
    if (written[i].byte == kWriteLetter)
      times.push_back(std::chrono::duration<double, std::milli>(written[i].at - written.front().at).count());
  return times;
}

}  // namespace zelbrix::test
