// The device's replies, any bytes at any times: the input scripts a device
// (for each frame it receives, what it sends back and when), how late each
// tick comes and how long its thread is held up, and drives a programming, verification, read or
// comparison run — the editor's or a command line's — through the clocked
// in-memory port. Every run must hold the invariants of a run.
#include <QCoreApplication>

#include <cstdio>

#include "fuzz_support.h"
#include "link/device_protocol.h"
#include "run_rig.h"
#include "sim_device.h"
#include "sim_timers.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;
using namespace zelbrix::fuzz;

namespace {

// The input read from both ends: the device's script from the front, the
// ticks' lateness from the back. Both read zeros once they meet.
class Script {
 public:
  Script(const std::uint8_t* data, std::size_t size) : data_(data), front_(0), back_(size) {}
  std::uint8_t next() { return front_ < back_ ? data_[front_++] : 0; }
  int next16() { return next() << 8 | next(); }
  std::uint8_t last() { return back_ > front_ ? data_[--back_] : 0; }

 private:
  const std::uint8_t* data_;
  std::size_t front_;
  std::size_t back_;
};

// The simulator's device model, answering as the script says.
class ScriptedDevice final : public LineDevice {
 public:
  explicit ScriptedDevice(Script& script) : script_(script) {}

  sim::DeviceModel& model() { return model_; }
  std::optional<FlashImage> flash() const override { return model_.flash(); }
  // Some frame was answered otherwise than a sound device answers it.
  bool faulted() const { return faulted_; }

  void received(std::uint8_t byte, double at, ClockedPort& line) override {
    if (frameBytes_ == 0) letter_ = byte;
    const auto reply = model_.receive(byte);
    if (++frameBytes_ < kFrameLength) return;
    frameBytes_ = 0;
    const bool answer = letter_ == kReadRequestLetter;
    const std::uint8_t code = script_.next();  // 0 once the script has run out: on time, as it should
    std::vector<std::uint8_t> bytes = reply ? reply->bytes : std::vector<std::uint8_t>{};
    // Sound: the model's reply, an acknowledgement at most 63.5 ms late (the
    // run waits for it until the next frame is due), the flash answer begun
    // at most 4 s after the request (whole before the read on tick 128).
    if (code >= 0x80 || (answer && code > 80)) faulted_ = true;
    if (code < 0x80) {
      // As the model answers, `code` half-milliseconds late (an answer: 50 ms steps).
      line.send(at + (code & 0x7F) * (answer ? 50.0 : 0.5), bytes);
    } else if (code < 0xA0) {
      // Nothing at all.
    } else if (code < 0xC0) {
      // Bytes of the script's own.
      std::vector<std::uint8_t> own(std::size_t(code & 0x1F) + 1);
      for (auto& b : own) b = script_.next();
      line.send(at + script_.next() * 0.5, own);
    } else if (code < 0xE0) {
      // Cut short, after a given number of bytes.
      bytes.resize(std::min(bytes.size(), std::size_t(script_.next16())));
      line.send(at + script_.next() * 0.5, bytes);
    } else {
      // Split with a pause, and bytes of the script's own after it.
      const std::size_t cut = std::min(bytes.size(), std::size_t(script_.next16()));
      const double first = at + script_.next() * 0.5;
      line.send(first, {bytes.begin(), bytes.begin() + qsizetype(cut)});
      std::vector<std::uint8_t> rest(bytes.begin() + qsizetype(cut), bytes.end());
      for (int i = 0; i < (code & 0x1F); ++i) rest.push_back(script_.next());
      line.send(first + double(cut) * kByteMs + script_.next() * 25.0, rest);
    }
  }

 private:
  Script& script_;
  sim::DeviceModel model_;
  int frameBytes_ = 0;
  std::uint8_t letter_ = 0;
  bool faulted_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  SimEventDispatcher::install();
  new QCoreApplication(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Script script(data, size);
  RunPlan plan;
  plan.kind = RunKind(script.next() % kRunKinds);
  const std::uint8_t seed = script.next();
  for (int i = 0; i < kImageSize; ++i) plan.image[i] = std::uint8_t(i * 37 + seed + (i >> 8));
  const std::uint8_t flags = script.next();
  if (const int unplug = script.next16()) plan.unplugAt = unplug * 0.5;
  if (const int stop = script.next()) plan.stopBeforeTick = stop;
  plan.openFails = (flags & 0x80) != 0;
  plan.tickLateness = [&script](int) {
    const std::uint8_t late = script.last();
    return late < 0x80 ? 0.0 : (late - 0x80) * 2.0;
  };
  plan.tickHoldup = [&script](int) {
    const std::uint8_t held = script.last();
    return held < 0x80 ? 0.0 : (held - 0x80) * 0.5;
  };
  ScriptedDevice device(script);
  // The device starts with the image (a verification can succeed), or not.
  if (flags & 1) device.model().flash() = plan.image;

  RunRecord record = runOnce(plan, device);
  // Late and held-up ticks are the PC's, which a run must bear: a script
  // without faults of the device's or the line's must end in success.
  record.plan.faultless = !plan.unplugAt && !plan.stopBeforeTick && !plan.openFails && !device.faulted();
  const Verdict verdict = checkRun(record);
  if (!verdict.broken.isEmpty()) {
    std::fprintf(stderr, "%s run: %s\n", qPrintable(runKindName(plan.kind)), qPrintable(resultText(record)));
    for (const QString& broken : verdict.broken) std::fprintf(stderr, "  broken: %s\n", qPrintable(broken));
    FUZZ_CHECK(verdict.broken.isEmpty());
  }
  return 0;
}
