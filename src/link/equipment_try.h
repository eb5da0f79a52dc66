// A try of a command on the equipment a keypad drives (a projector, a
// display, a switcher): the port is opened at the equipment's settings, the
// bytes are sent, the reply is collected, and the port is closed again. One
// try is one open; nothing is retried. The editor's try window and
// zelbrix-cli's send share it.
#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

#include "../image/command_text.h"
#include "../image/flash_image.h"
#include "port_names.h"
#include "serial_port.h"

namespace zelbrix {

// How long a try listens for a reply, in milliseconds.
inline constexpr int kTryWaitDefaultMs = 1000;
inline constexpr int kTryWaitMinMs = 50;
inline constexpr int kTryWaitMaxMs = 10000;
// A reply has ended once the line has been quiet this long after a byte.
inline constexpr int kTryQuietMs = 100;
// Reply bytes kept; a device that streams on is not kept without bound.
inline constexpr std::size_t kTryReplyMax = 1024;

enum class TryResult { Ok, NoReply, PortUnavailable };
// "ok", "no-reply", "port-unavailable"
QString tryResultName(TryResult result);

struct TryRequest {
  QString port;        // as the user gave it
  QString devicePath;  // what it leads to
  LineSettings settings;
  CommandBytes bytes;
  int waitMs = kTryWaitDefaultMs;
  // The key whose command this is (0 to 8); none for bytes given as such.
  std::optional<int> key;
  // The device the editor holds open for programming: its device is the
  // keypad, not the equipment, so a try there is refused untouched.
  QString programmingDevice;
};

// Why a try ended without a reply, for the window to word in its language;
// a report's message says the same in English, for the command line.
struct TryCause {
  enum class Kind {
    None,
    PortProblem,           // the port leads to no device: `port`
    ProgrammingPort,       // it is the editor's programming port, `device`
    PortNotOpened,         // `open` tells why
    VanishedWhileSending,  // at byte `at` of `of`
    VanishedWhileAwaited,  // before any reply came
    VanishedDuringReply,   // after `at` bytes of the reply
    NoReply,               // within `waitMs`
  };
  Kind kind = Kind::None;
  PortProblem port;
  PortOpenFailure open;
  QString device;
  std::size_t at = 0;
  std::size_t of = 0;
  int waitMs = 0;
  QString english() const;
};

struct TryReport {
  TryRequest request;
  TryResult result = TryResult::NoReply;
  CommandBytes reply;
  // More bytes came than kTryReplyMax; they were not kept.
  bool replyCut = false;
  // Milliseconds from the end of sending to the reply's first byte.
  std::optional<qint64> firstByteMs;
  // Why the try failed, and the same in English words; empty when a reply came.
  TryCause cause;
  QString message;
  QDateTime startedAt;
  // The try's clock (QElapsedTimer's reference unless given another) when
  // the try began and ended, in milliseconds.
  qint64 startedMs = 0;
  qint64 endedMs = 0;
};

// The bytes the keypad sends for a key (0 to 8): the first SendCount bytes,
// or in an image of ASCII key data the bytes up to the first 00.
CommandBytes keypadBytes(const FlashImage& image, int key);

// Milliseconds of a monotonic clock.
using TryClock = std::function<qint64()>;

class EquipmentTry {
 public:
  // `clock` times the reply and the wait (a test's own clock; none:
  // QElapsedTimer's reference).
  explicit EquipmentTry(SerialPort& port, TryClock clock = {});
  ~EquipmentTry();
  EquipmentTry(const EquipmentTry&) = delete;
  EquipmentTry& operator=(const EquipmentTry&) = delete;

  // Opens the port at the request's settings and sends the bytes. False when
  // the try has already ended (refused, not opened, or the device vanished
  // while sending); report() then says why.
  bool start(const TryRequest& request);
  // Listens once, for at most the port's read time (kReadTimeoutMs). True
  // once the try has ended: the reply is complete (the line quiet for
  // kTryQuietMs after a byte), the wait is over, or the device vanished. The
  // port is closed by then.
  bool listen();
  bool active() const { return active_; }
  // Ends a try under way without a result (its window is closing).
  void abandon();
  const TryReport& report() const { return report_; }

 private:
  void end(TryResult result, const TryCause& cause = {});
  void take(std::uint8_t byte);

  // Milliseconds since the command's last byte was sent.
  qint64 sinceSent() const { return clock_() - sentAtMs_; }

  SerialPort& port_;
  TryClock clock_;
  TryReport report_;
  qint64 sentAtMs_ = 0;
  qint64 lastByteMs_ = 0;
  bool active_ = false;
  bool lost_ = false;
};

// A whole try, waiting for it to end: for the command line.
TryReport runTry(SerialPort& port, const TryRequest& request);

}  // namespace zelbrix
