// The in-memory port on a simulated clock: the device's bytes arrive at
// given times, one after another at the line's pace; a read waits for them
// as the real port does (up to 40 ms) but only on the clock, so a whole
// programming run takes no real time. Everything the run does on the port is
// kept in a trace for the checks.
#pragma once

#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "link/run_timers.h"
#include "link/serial_port.h"

namespace zelbrix::fuzz {

// One byte on the line at 19200 bit/s: a start bit, eight data bits, a stop bit.
inline constexpr double kByteMs = 10.0 * 1000.0 / kLineBitRate;
// How long a write call takes to hand a byte over.
inline constexpr double kWriteCallMs = 0.05;

struct SimClock {
  double now = 0;  // milliseconds
};

struct LineEvent {
  enum Kind { Open, Write, Read, Purge, Close, Lost, Tick, Ended };
  static LineEvent of(Kind kind, double at) {
    LineEvent e;
    e.kind = kind;
    e.at = at;
    return e;
  }
  Kind kind = Open;
  double at = 0;  // when it happened (a read: when it began)
  // Write: the byte. Tick: the timer's tick number since it started.
  std::uint8_t byte = 0;
  int tick = 0;
  RunTimer timer = RunTimer::Write;
  // Read: asked for, what came, and when it returned.
  std::size_t asked = 0;
  std::vector<std::uint8_t> got;
  double until = 0;
};

class ClockedPort final : public SerialPort {
 public:
  // `device` gets every byte the run writes, with the time it was handed over.
  using Device = std::function<void(std::uint8_t byte, double at)>;

  // A programming run's trace holds some 2,500 events.
  explicit ClockedPort(SimClock& clock) : clock_(clock) { trace_.reserve(4096); }

  void setDevice(Device device) { device_ = std::move(device); }
  // Opens fail (the device is not there).
  void failOpens(bool fail) { failOpens_ = fail; }
  // The adapter is pulled out at this time: the next operation at or after
  // it (or advanceTo()) finds it gone.
  void unplugAt(double at) { unplugAt_ = at; }

  // Bytes sent by the device: the first fully arrived at `at`, each further
  // one a byte's time later.
  void send(double at, const std::vector<std::uint8_t>& bytes);
  // Time passes outside any port operation (between ticks): a device pulled
  // out meanwhile is noticed, as the event loop would notice it.
  void advanceTo(double at);
  // Marks the run's end in the trace.
  void noteEnded() { trace_.push_back(LineEvent::of(LineEvent::Ended, clock_.now)); }
  void noteTick(RunTimer timer, int tick) {
    LineEvent& e = trace_.emplace_back(LineEvent::of(LineEvent::Tick, clock_.now));
    e.timer = timer;
    e.tick = tick;
  }

  const std::vector<LineEvent>& trace() const { return trace_; }
  std::vector<LineEvent> takeTrace() { return std::move(trace_); }
  bool wasLost() const { return wasLost_; }
  int opens() const { return opens_; }

  bool open(const QString& devicePath) override;
  PortOpenFailure openFailure() const override;
  bool isOpen() const override { return open_; }
  void ClosePort() override;
  void WritePortByte(std::uint8_t byte) override;
  std::size_t ReadPort(std::span<std::uint8_t> buffer) override;
  void PurgePortInput() override;
  std::size_t pendingInput() const override;

 private:
  struct Arrival {
    double at;
    std::uint8_t byte;
  };
  // Bytes that have arrived by `at` move into the receive queue.
  void settle(double at);
  // True (and the port closed, the loss reported) once the device is gone.
  bool lostNow();

  SimClock& clock_;
  Device device_;
  bool failOpens_ = false;
  std::optional<double> unplugAt_;
  bool open_ = false;
  bool wasLost_ = false;
  int opens_ = 0;
  std::deque<Arrival> coming_;
  std::deque<std::uint8_t> input_;
  std::vector<LineEvent> trace_;
};

}  // namespace zelbrix::fuzz
