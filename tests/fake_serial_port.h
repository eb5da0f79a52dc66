// An in-memory serial port for tests: what is written is recorded and handed
// to a scripted device, whose replies are readable at once.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "link/serial_port.h"

namespace zelbrix {

class FakeSerialPort final : public SerialPort {
 public:
  using Device = std::function<std::vector<std::uint8_t>(std::uint8_t written)>;

  void setDevice(Device device) { device_ = std::move(device); }
  // The next opens fail with this reason (an empty reason makes them succeed).
  void failOpens(const QString& reason) {
    failure_ = reason.isEmpty() ? PortOpenFailure{} : PortOpenFailure{PortOpenFailure::Kind::Other, reason, {}};
  }
  void failOpens(const PortOpenFailure& failure) { failure_ = failure; }
  // Bytes that reach the receive queue without being asked for.
  void inject(const std::vector<std::uint8_t>& bytes);
  // Like an adapter pulled out while open: the port closes and says so.
  void unplug();
  // What a read that finds nothing received does before it returns, in
  // place of waiting its read window: a test's clock passes it, bytes due by
  // then arrive, the device goes.
  void setReadWait(std::function<void()> wait) { readWait_ = std::move(wait); }

  const std::vector<std::uint8_t>& written() const { return written_; }
  void clearWritten() { written_.clear(); }
  const std::vector<QString>& openedPaths() const { return openedPaths_; }
  // The line settings of each open, in order.
  const std::vector<LineSettings>& openedSettings() const { return openedSettings_; }

  bool open(const QString& devicePath) override;
  PortOpenFailure openFailure() const override { return open_ ? PortOpenFailure{} : failure_; }
  bool isOpen() const override { return open_; }
  void ClosePort() override { open_ = false; }
  void WritePortByte(std::uint8_t byte) override;
  std::size_t ReadPort(std::span<std::uint8_t> buffer) override;
  void PurgePortInput() override;
  std::size_t pendingInput() const override { return input_.size(); }

 private:
  Device device_;
  std::function<void()> readWait_;
  PortOpenFailure failure_;
  bool open_ = false;
  std::deque<std::uint8_t> input_;
  std::vector<std::uint8_t> written_;
  std::vector<QString> openedPaths_;
  std::vector<LineSettings> openedSettings_;
};

}  // namespace zelbrix
