#pragma once

#include <QSerialPort>

#include "serial_port.h"

namespace zelbrix {

class QtSerialPort final : public SerialPort {
 public:
  bool open(const QString& devicePath) override;
  QString failureReason() const override { return failure_; }
  bool isOpen() const override { return port_.isOpen(); }
  void ClosePort() override;
  void WritePortByte(std::uint8_t byte) override;
  void ReadPort(std::span<std::uint8_t> buffer) override;
  void PurgePortInput() override;

 private:
  QSerialPort port_;
  QString failure_;
};

}  // namespace zelbrix
