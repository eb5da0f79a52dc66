// Faulty devices made from a seed: the simulator's device model with faults
// laid over it (silence, wrong, late, doubled or stray bytes, a corrupted,
// short, long or split answer, an unplug, line noise, late ticks, a stop),
// several in one run. The same seed always makes the same run.
#pragma once

#include <QString>

#include <cstdint>
#include <random>
#include <vector>

#include "run_rig.h"
#include "sim_device.h"

namespace zelbrix::fuzz {

struct Fault {
  enum Kind {
    Silence,         // nothing answered, nothing stored from frame `frame` on
    NoAck,           // frame `frame` unanswered (stored when `flag`)
    WrongAck,        // frame `frame` answered with `value`
    LateReply,       // the reply to frame `frame` comes `ms` after it
    DoubledReply,    // the reply to frame `frame` comes twice
    Stray,           // `value` bytes nobody asked for arrive at `ms`
    CorruptAnswer,   // answer byte `value` is wrong
    ShortAnswer,     // only the first `value` bytes of the answer
    LongAnswer,      // `value` bytes more after the answer
    SplitAnswer,     // the answer stops after `value` bytes for `ms`
    LateAnswer,      // the answer begins `ms` after the request
    Unplug,          // the adapter is pulled out at `ms`
    DropByte,        // the device misses the run's byte number `value`
    GarbleByte,      // the run's byte number `value` reaches the device changed
    NoStore,         // frame `frame` acknowledged but not stored
    LateTick,        // tick `value` of the run comes `ms` late
    Stop,            // stopped from outside before tick `value`
    OpenFails,       // the port cannot be opened
  };
  Kind kind = Silence;
  int frame = 0;  // the device's count of frames received, from 1 (the handshake)
  int value = 0;
  double ms = 0;
  bool flag = false;
};

// One run of the campaign: what is run, the device's flash at the start, and the faults.
struct FaultyRun {
  std::uint64_t seed = 0;
  RunPlan plan;
  FlashImage flash;
  std::vector<Fault> faults;
};

FaultyRun makeFaultyRun(std::uint64_t seed);
// "late reply 41.30 ms to write frame 7", one fault in words.
QString faultText(const Fault& fault, RunKind kind);

class FaultyDevice final : public LineDevice {
 public:
  explicit FaultyDevice(const FaultyRun& run);

  void received(std::uint8_t byte, double at, ClockedPort& line) override;
  std::optional<FlashImage> flash() const override { return model_.flash(); }

 private:
  const Fault* faultAt(Fault::Kind kind, int frame) const;
  const Fault* fault(Fault::Kind kind) const;
  std::vector<std::uint8_t> answerFrom(std::vector<std::uint8_t> answer) const;
  void sendStrays(double now, ClockedPort& line);

  const FaultyRun& run_;
  sim::DeviceModel model_;
  std::mt19937_64 random_;
  FlashImage beforeFrame_;
  int toolBytes_ = 0;
  int frameBytes_ = 0;
  std::uint8_t frameLetter_ = 0;
  int frames_ = 0;
  std::vector<bool> straySent_;
};

}  // namespace zelbrix::fuzz
