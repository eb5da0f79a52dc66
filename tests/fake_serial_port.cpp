#include "fake_serial_port.h"

namespace zelbrix {

void FakeSerialPort::inject(const std::vector<std::uint8_t>& bytes) {
  input_.insert(input_.end(), bytes.begin(), bytes.end());
}

bool FakeSerialPort::open(const QString& devicePath) {
  openedPaths_.push_back(devicePath);
  openedSettings_.push_back(lineSettings());
  open_ = failure_.kind == PortOpenFailure::Kind::None;
  input_.clear();
  return open_;
}

void FakeSerialPort::unplug() {
  if (!open_) return;
  open_ = false;
  input_.clear();
  reportLost();
}

void FakeSerialPort::WritePortByte(std::uint8_t byte) {
  if (!open_) return;
  written_.push_back(byte);
  if (device_) inject(device_(byte));
}

std::size_t FakeSerialPort::ReadPort(std::span<std::uint8_t> buffer) {
  if (open_ && input_.empty() && readWait_ && !buffer.empty()) readWait_();
  if (!open_) return 0;
  std::size_t received = 0;
  for (std::uint8_t& cell : buffer) {
    if (input_.empty()) break;
    cell = input_.front();
    input_.pop_front();
    ++received;
  }
  return received;
}

void FakeSerialPort::PurgePortInput() {
  if (open_) input_.clear();
}

}  // namespace zelbrix
