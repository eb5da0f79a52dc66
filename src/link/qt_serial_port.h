#pragma once

#include <QSerialPort>

#include "serial_port.h"

namespace zelbrix {

class QtSerialPort final : public SerialPort {
 public:
  QtSerialPort();
  bool open(const QString& devicePath) override;
  PortOpenFailure openFailure() const override { return failure_; }
  bool isOpen() const override { return port_.isOpen(); }
  void ClosePort() override;
  void WritePortByte(std::uint8_t byte) override;
  std::size_t ReadPort(std::span<std::uint8_t> buffer) override;
  void PurgePortInput() override;
  std::size_t pendingInput() const override;
  std::optional<std::chrono::steady_clock::time_point> lastReadArrival() const override { return lastReadArrival_; }

 private:
  void errorOccurred(QSerialPort::SerialPortError error);
  // Moves what Qt has received into our own buffer: Qt's buffer keeps a
  // large block for every few bytes until they are read, which over a
  // paced 2048-byte answer adds up to megabytes per port.
  void takeReceived();
  // True (after closing the port) when the device was found gone.
  bool closeIfLost();

  QSerialPort port_;
  QByteArray received_;
  // When the oldest byte of received_ came (as near as the event loop or a
  // wait saw it), and that time for the last read's first byte.
  std::chrono::steady_clock::time_point receivedSince_;
  std::optional<std::chrono::steady_clock::time_point> lastReadArrival_;
  PortOpenFailure failure_;
  bool lost_ = false;
};

}  // namespace zelbrix
