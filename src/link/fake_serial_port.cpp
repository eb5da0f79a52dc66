#include "fake_serial_port.h"

namespace zelbrix {

void FakeSerialPort::inject(const std::vector<std::uint8_t>& bytes) {
  input_.insert(input_.end(), bytes.begin(), bytes.end());
}

bool FakeSerialPort::open(const QString& devicePath) {
  openedPaths_.push_back(devicePath);
  open_ = failure_.isEmpty();
  unplugged_ = false;
  input_.clear();
  return open_;
}

void FakeSerialPort::WritePortByte(std::uint8_t byte) {
  if (!open_ || unplugged_) return;
  written_.push_back(byte);
  if (device_) inject(device_(byte));
}

void FakeSerialPort::ReadPort(std::span<std::uint8_t> buffer) {
  if (!open_ || unplugged_) return;
  for (std::uint8_t& cell : buffer) {
    if (input_.empty()) return;
    cell = input_.front();
    input_.pop_front();
  }
}

void FakeSerialPort::PurgePortInput() {
  if (open_) input_.clear();
}

}  // namespace zelbrix
