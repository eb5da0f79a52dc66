// The PC end of the device link: one serial port with the few blocking
// operations the device protocol is built from.
#pragma once

#include <QString>

#include <cstdint>
#include <span>

namespace zelbrix {

inline constexpr int kLineBitRate = 19200;
inline constexpr int kReadTimeoutMs = 40;
inline constexpr int kWriteTimeoutMs = 500;

class SerialPort {
 public:
  virtual ~SerialPort() = default;

  // Opens the device exclusively at 19200 bit/s, 8 data bits, no parity,
  // 1 stop bit, no flow control, with both directions discarded. On failure
  // failureReason() tells why in words a user can act on.
  virtual bool open(const QString& devicePath) = 0;
  virtual QString failureReason() const = 0;
  virtual bool isOpen() const = 0;

  // None of these report anything; on a port that is not open they return at
  // once without effect.
  virtual void ClosePort() = 0;
  // Gives up after kWriteTimeoutMs.
  virtual void WritePortByte(std::uint8_t byte) = 0;
  // Returns as soon as buffer.size() bytes have been received, else
  // kReadTimeoutMs after it began; received bytes fill the buffer from the
  // start and the rest of it stays untouched. Bytes already waiting count.
  virtual void ReadPort(std::span<std::uint8_t> buffer) = 0;
  // Discards everything received so far; the transmit side is untouched.
  virtual void PurgePortInput() = 0;
};

}  // namespace zelbrix
