#include "faulty_device.h"

#include <algorithm>

#include "link/device_protocol.h"

using namespace Qt::StringLiterals;

namespace zelbrix::fuzz {
namespace {

// The device's frames: the handshake, 128 write frames, the closing sync and
// the read request when programming; the handshake and the request otherwise.
int framesOf(RunKind kind) {
  return kind == RunKind::EditorProgram || kind == RunKind::PortProgram ? kFrameCount + 3 : 2;
}
bool programs(RunKind kind) { return framesOf(kind) > 2; }
// How long the run lasts when all goes well, in ms.
double spanOf(RunKind kind) {
  const double readBack = kAnswerTick * kReadTickMs;
  return programs(kind) ? kPauseAfterHandshakeMs + kFrameCount * kWriteTickMs + readBack
                        : kPauseAfterHandshakeMs + readBack;
}
int ticksOf(RunKind kind) { return programs(kind) ? kFrameCount + kAnswerTick : kAnswerTick; }

// Draws from the run's own generator, so that a seed replays exactly.
struct Draw {
  std::mt19937_64& g;
  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(g); }
  double between(double low, double high) { return std::uniform_real_distribution<double>(low, high)(g); }
  bool chance(double p) { return std::bernoulli_distribution(p)(g); }
};

Fault makeFault(Draw& d, RunKind kind) {
  const int frames = framesOf(kind);
  Fault f;
  // Write-frame faults only where there are write frames.
  static constexpr Fault::Kind kAny[] = {Fault::Silence,       Fault::NoAck,       Fault::WrongAck,
                                         Fault::LateReply,     Fault::DoubledReply, Fault::Stray,
                                         Fault::CorruptAnswer, Fault::ShortAnswer, Fault::LongAnswer,
                                         Fault::SplitAnswer,   Fault::LateAnswer,  Fault::Unplug,
                                         Fault::DropByte,      Fault::GarbleByte,  Fault::NoStore,
                                         Fault::LateTick,      Fault::Stop,        Fault::OpenFails};
  do f.kind = kAny[d.between(0, int(std::size(kAny)) - 1)];
  while ((f.kind == Fault::NoStore && !programs(kind)) || (f.kind == Fault::OpenFails && !d.chance(0.2)));
  switch (f.kind) {
    case Fault::Silence: f.frame = d.between(1, frames); break;
    case Fault::NoAck:
      f.frame = d.between(1, frames - 1);
      f.flag = d.chance(0.5);
      break;
    case Fault::WrongAck:
      f.frame = d.between(1, frames - 1);
      do f.value = d.between(0, 255);
      while (f.value == AckByte);
      break;
    case Fault::LateReply:
      f.frame = d.between(1, frames - 1);
      // Around the 40 ms the run waits, mostly.
      f.ms = d.chance(0.8) ? d.between(35.0, 45.0) : d.between(0.0, 400.0);
      break;
    case Fault::DoubledReply: f.frame = d.between(1, frames); break;
    case Fault::Stray:
      f.ms = d.between(0.0, spanOf(kind));
      f.value = d.between(1, 3);
      break;
    case Fault::CorruptAnswer: f.value = d.between(0, kImageSize - 1); break;
    case Fault::ShortAnswer: f.value = d.chance(0.3) ? d.between(2000, kImageSize - 1) : d.between(0, kImageSize - 1); break;
    case Fault::LongAnswer: f.value = d.between(1, 300); break;
    case Fault::SplitAnswer:
      f.value = d.between(1, kImageSize - 1);
      f.ms = d.chance(0.5) ? d.between(0.0, 200.0) : d.between(0.0, 6000.0);
      break;
    case Fault::LateAnswer: f.ms = d.between(0.0, 6000.0); break;
    case Fault::Unplug: f.ms = d.between(0.0, spanOf(kind)); break;
    case Fault::DropByte:
    case Fault::GarbleByte:
      f.value = d.between(1, frames * kFrameLength);
      f.frame = d.between(1, 255);  // the garbling mask
      break;
    case Fault::NoStore: f.frame = d.between(2, kFrameCount + 1); break;
    case Fault::LateTick:
      f.value = d.between(1, ticksOf(kind));
      f.ms = d.chance(0.7) ? d.between(0.0, 60.0) : d.between(0.0, 1000.0);
      break;
    case Fault::Stop: f.value = d.between(1, ticksOf(kind)); break;
    case Fault::OpenFails: break;
  }
  return f;
}

QString frameName(int frame, RunKind kind) {
  if (frame == 1) return u"the handshake"_s;
  if (!programs(kind)) return u"the read request"_s;
  if (frame <= kFrameCount + 1) return u"write frame %1"_s.arg(frame - 1);
  return frame == kFrameCount + 2 ? u"the closing sync"_s : u"the read request"_s;
}

}  // namespace

FaultyRun makeFaultyRun(std::uint64_t seed) {
  FaultyRun run;
  run.seed = seed;
  std::mt19937_64 g(seed);
  Draw d{g};
  run.plan.kind = RunKind(d.between(0, kRunKinds - 1));
  for (auto& b : run.plan.image.bytes()) b = std::uint8_t(d.between(0, 255));
  const int start = d.between(0, 2);
  if (start == 0) run.flash = run.plan.image;
  if (start == 1)
    for (auto& b : run.flash.bytes()) b = std::uint8_t(d.between(0, 255));
  // Clean runs too: each must succeed.
  const int count = d.chance(0.15) ? 0 : d.between(1, 4);
  for (int i = 0; i < count; ++i) run.faults.push_back(makeFault(d, run.plan.kind));
  run.plan.faultless = run.faults.empty();
  std::vector<std::pair<int, double>> lateTicks;
  for (const Fault& f : run.faults) {
    if (f.kind == Fault::Unplug) run.plan.unplugAt = std::min(run.plan.unplugAt.value_or(f.ms), f.ms);
    if (f.kind == Fault::OpenFails) run.plan.openFails = true;
    if (f.kind == Fault::Stop) run.plan.stopBeforeTick = std::min(run.plan.stopBeforeTick.value_or(f.value), f.value);
    if (f.kind == Fault::LateTick) lateTicks.emplace_back(f.value, f.ms);
  }
  if (!lateTicks.empty()) {
    run.plan.tickLateness = [lateTicks](int tick) {
      double late = 0;
      for (const auto& [t, ms] : lateTicks)
        if (t == tick) late += ms;
      return late;
    };
  }
  // Now and then the thread is held up between a timer's firing and its
  // tick, as on a busy bench PC: no fault, every run must bear it.
  run.plan.tickHoldup = [seed](int tick) {
    std::mt19937_64 g(seed ^ (std::uint64_t(tick) * 0x9E3779B97F4A7C15ull));
    Draw d{g};
    const int draw = d.between(0, 9);
    return draw < 4 ? 0.0 : draw < 9 ? d.between(0.0, 20.0) : d.between(20.0, 150.0);
  };
  return run;
}

QString faultText(const Fault& f, RunKind kind) {
  const QString frame = frameName(f.frame, kind);
  switch (f.kind) {
    case Fault::Silence: return u"silent from %1 on"_s.arg(frame);
    case Fault::NoAck: return u"no reply to %1 (%2)"_s.arg(frame, f.flag ? u"stored"_s : u"not stored"_s);
    case Fault::WrongAck: return u"reply 0x%1 to %2"_s.arg(f.value, 2, 16, QChar(u'0')).arg(frame);
    case Fault::LateReply: return u"reply to %1 %2 ms late"_s.arg(frame).arg(f.ms, 0, 'f', 2);
    case Fault::DoubledReply: return u"reply to %1 sent twice"_s.arg(frame);
    case Fault::Stray: return u"%1 stray bytes at %2 ms"_s.arg(f.value).arg(f.ms, 0, 'f', 1);
    case Fault::CorruptAnswer: return u"answer byte %1 wrong"_s.arg(f.value);
    case Fault::ShortAnswer: return u"answer cut after %1 bytes"_s.arg(f.value);
    case Fault::LongAnswer: return u"%1 bytes more after the answer"_s.arg(f.value);
    case Fault::SplitAnswer: return u"answer stops after %1 bytes for %2 ms"_s.arg(f.value).arg(f.ms, 0, 'f', 1);
    case Fault::LateAnswer: return u"answer begins %1 ms after the request"_s.arg(f.ms, 0, 'f', 1);
    case Fault::Unplug: return u"unplugged at %1 ms"_s.arg(f.ms, 0, 'f', 1);
    case Fault::DropByte: return u"the device misses the run's byte %1"_s.arg(f.value);
    case Fault::GarbleByte: return u"the run's byte %1 arrives changed (xor 0x%2)"_s.arg(f.value).arg(f.frame, 2, 16, QChar(u'0'));
    case Fault::NoStore: return u"%1 acknowledged but not stored"_s.arg(frame);
    case Fault::LateTick: return u"tick %1 comes %2 ms late"_s.arg(f.value).arg(f.ms, 0, 'f', 1);
    case Fault::Stop: return u"stopped before tick %1"_s.arg(f.value);
    case Fault::OpenFails: return u"the port cannot be opened"_s;
  }
  return {};
}

FaultyDevice::FaultyDevice(const FaultyRun& run) : run_(run), random_(run.seed ^ 0x9E3779B97F4A7C15ull) {
  model_.flash() = run.flash;
  beforeFrame_ = run.flash;
  for (const Fault& f : run.faults) straySent_.push_back(f.kind != Fault::Stray);
}

const Fault* FaultyDevice::faultAt(Fault::Kind kind, int frame) const {
  for (const Fault& f : run_.faults)
    if (f.kind == kind && f.frame == frame) return &f;
  return nullptr;
}

const Fault* FaultyDevice::fault(Fault::Kind kind) const {
  for (const Fault& f : run_.faults)
    if (f.kind == kind) return &f;
  return nullptr;
}

void FaultyDevice::sendStrays(double now, ClockedPort& line) {
  for (std::size_t i = 0; i < run_.faults.size(); ++i) {
    if (straySent_[i]) continue;
    straySent_[i] = true;
    std::vector<std::uint8_t> bytes;
    Draw d{random_};
    // Sometimes the very byte that acknowledges.
    for (int n = 0; n < run_.faults[i].value; ++n) bytes.push_back(d.chance(0.3) ? AckByte : std::uint8_t(d.between(0, 255)));
    line.send(std::max(now, run_.faults[i].ms), bytes);
  }
}

std::vector<std::uint8_t> FaultyDevice::answerFrom(std::vector<std::uint8_t> answer) const {
  if (const Fault* f = fault(Fault::CorruptAnswer); f && std::size_t(f->value) < answer.size()) {
    // Wrong for real: neither the flash's byte nor the image's.
    std::uint8_t& b = answer[std::size_t(f->value)];
    const std::uint8_t expected = run_.plan.image[f->value];
    std::uint8_t wrong = std::uint8_t(b + 1);
    while (wrong == b || wrong == expected) ++wrong;
    b = wrong;
  }
  if (const Fault* f = fault(Fault::ShortAnswer)) answer.resize(std::min(answer.size(), std::size_t(f->value)));
  if (const Fault* f = fault(Fault::LongAnswer)) answer.insert(answer.end(), std::size_t(f->value), 0xA5);
  return answer;
}

void FaultyDevice::received(std::uint8_t byte, double at, ClockedPort& line) {
  sendStrays(at, line);
  ++toolBytes_;
  for (const Fault& f : run_.faults) {
    if (f.value != toolBytes_) continue;
    if (f.kind == Fault::DropByte) return;
    if (f.kind == Fault::GarbleByte) byte ^= std::uint8_t(f.frame);
  }
  if (frameBytes_ == 0) {
    beforeFrame_ = model_.flash();
    frameLetter_ = byte;
  }
  const std::optional<sim::Reply> reply = model_.receive(byte);
  if (++frameBytes_ < kFrameLength) return;
  frameBytes_ = 0;
  const int frame = ++frames_;
  const Fault* silence = fault(Fault::Silence);
  const Fault* noAck = faultAt(Fault::NoAck, frame);
  // A device that has hung stores nothing more either.
  if ((silence && frame >= silence->frame) || faultAt(Fault::NoStore, frame) || (noAck && !noAck->flag))
    model_.flash() = beforeFrame_;
  if ((silence && frame >= silence->frame) || noAck || !reply) return;

  Draw d{random_};
  std::vector<std::uint8_t> bytes = reply->bytes;
  const bool isAnswer = frameLetter_ == kReadRequestLetter;
  double delay = reply->delayMs + (isAnswer ? d.between(1.0, 20.0) : d.between(0.2, 8.0));
  if (isAnswer) {
    bytes = answerFrom(std::move(bytes));
    if (const Fault* f = fault(Fault::LateAnswer)) delay = f->ms;
  } else if (const Fault* f = faultAt(Fault::WrongAck, frame)) {
    bytes = {std::uint8_t(f->value)};
  }
  if (const Fault* f = faultAt(Fault::LateReply, frame)) delay = f->ms;
  if (faultAt(Fault::DoubledReply, frame)) bytes.insert(bytes.end(), bytes.begin(), bytes.end());
  const Fault* split = isAnswer ? fault(Fault::SplitAnswer) : nullptr;
  if (split && std::size_t(split->value) < bytes.size()) {
    const std::vector<std::uint8_t> first(bytes.begin(), bytes.begin() + split->value);
    const std::vector<std::uint8_t> rest(bytes.begin() + split->value, bytes.end());
    line.send(at + delay, first);
    line.send(at + delay + double(first.size()) * kByteMs + split->ms, rest);
    return;
  }
  line.send(at + delay, bytes);
}

}  // namespace zelbrix::fuzz
