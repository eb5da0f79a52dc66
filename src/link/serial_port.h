// The PC end of the device link: one serial port with the few blocking
// operations the device protocol is built from.
#pragma once

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>

#include "port_lock.h"

namespace zelbrix {

inline constexpr int kLineBitRate = 19200;
inline constexpr int kReadTimeoutMs = 40;
inline constexpr int kWriteTimeoutMs = 500;
// How a line carries its bytes. The device link always runs at kLineBitRate,
// 8 data bits, no parity, 1 stop bit; other equipment is reached at its own.
enum class LineParity { None, Even, Odd };
struct LineSettings {
  int bitRate = kLineBitRate;
  LineParity parity = LineParity::None;
  int dataBits = 8;
  int stopBits = 1;
  friend bool operator==(const LineSettings&, const LineSettings&) = default;
};

// Input kept while nobody reads it. Far above the largest answer (2048
// bytes), so answers always arrive whole; a device that streams bytes
// unasked cannot make the program grow without bound.
inline constexpr std::size_t kInputBound = 64 * 1024;

// Why a port could not be opened: the window words it in its language,
// english() for files, records and the command line.
struct PortOpenFailure {
  enum class Kind {
    None,
    Other,             // only the system's words tell
    NoSuchDevice,      // nothing at the path
    PermissionDenied,  // the user may not open the device
    Busy,              // another program (or another copy of this one) holds it
    HeldBy,            // `holder` holds it, as its lock file tells
    NotSerial,         // it could not be set up as a serial port
  };
  Kind kind = Kind::None;
  // The system's own words (for Other, all there is).
  QString systemText;
  std::optional<PortLockHolder> holder;

  // The system's words, then on a line of its own what to do.
  QString english() const;
};

class SerialPort {
 public:
  virtual ~SerialPort() = default;

  // Opens the device exclusively at lineSettings() (19200 bit/s, 8 data
  // bits, no parity, 1 stop bit unless set otherwise), no flow control, with
  // both directions discarded. On failure openFailure() tells why.
  virtual bool open(const QString& devicePath) = 0;
  virtual PortOpenFailure openFailure() const = 0;
  // openFailure() in English.
  QString failureReason() const { return openFailure().english(); }
  virtual bool isOpen() const = 0;

  // On a port that is not open these return at once without effect.
  virtual void ClosePort() = 0;
  // Gives up after kWriteTimeoutMs.
  virtual void WritePortByte(std::uint8_t byte) = 0;
  // Returns as soon as buffer.size() bytes have been received, else
  // kReadTimeoutMs after it began; received bytes fill the buffer from the
  // start and the rest of it stays untouched. Bytes already waiting count.
  // Returns how many bytes were received.
  virtual std::size_t ReadPort(std::span<std::uint8_t> buffer) = 0;
  // Discards everything received so far; the transmit side is untouched.
  virtual void PurgePortInput() = 0;
  // Bytes received and not yet read.
  virtual std::size_t pendingInput() const = 0;
  // When the first byte that the last ReadPort returned reached this
  // program, where the port can tell; nothing otherwise (the reader then
  // takes the time the read returned).
  virtual std::optional<std::chrono::steady_clock::time_point> lastReadArrival() const { return std::nullopt; }

  // Called once each time an open port is found gone (an adapter pulled
  // out, the far end of a terminal closed). The port is closed by then and
  // behaves like one that failed to open.
  void setLostHandler(std::function<void()> handler) { lost_ = std::move(handler); }

  // The settings the next open() uses.
  void setLineSettings(const LineSettings& settings) { line_ = settings; }
  const LineSettings& lineSettings() const { return line_; }

 protected:
  void reportLost() {
    if (lost_) lost_();
  }

 private:
  std::function<void()> lost_;
  LineSettings line_;
};

}  // namespace zelbrix
