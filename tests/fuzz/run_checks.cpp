// The invariants of a run, read off the line's trace: what the run told
// must be what the line shows.
#include <algorithm>
#include <climits>

#include "link/device_protocol.h"
#include "run_rig.h"

using namespace Qt::StringLiterals;

namespace zelbrix::fuzz {
namespace {

constexpr double kEpsilonMs = 1e-6;

struct Frame {
  std::uint8_t letter = 0;
  FrameData data{};
  int bytes = 0;
  double at = 0;
  std::size_t firstEvent = 0;
  std::size_t lastEvent = 0;
  std::optional<RunTimer> timer;  // the tick it went out in; none before the first
  int tick = 0;
  bool whole() const { return bytes == kFrameLength; }
};

struct Read {
  const LineEvent* event = nullptr;
  std::size_t index = 0;
  std::optional<RunTimer> timer;
  int tick = 0;
};

// The trace as frames and reads.
struct LineView {
  std::vector<Frame> frames;
  std::vector<Read> reads;
  std::optional<std::size_t> ended;
  std::optional<std::size_t> lostAt;
  int writesAfterEnd = 0;

  explicit LineView(const std::vector<LineEvent>& trace) {
    std::optional<RunTimer> timer;
    int tick = 0;
    for (std::size_t i = 0; i < trace.size(); ++i) {
      const LineEvent& e = trace[i];
      switch (e.kind) {
        case LineEvent::Tick:
          timer = e.timer;
          tick = e.tick;
          break;
        case LineEvent::Write:
          if (ended) ++writesAfterEnd;
          if (frames.empty() || frames.back().whole()) {
            Frame f;
            f.letter = e.byte;
            f.at = e.at;
            f.firstEvent = i;
            f.timer = timer;
            f.tick = tick;
            frames.push_back(f);
          } else {
            frames.back().data[std::size_t(frames.back().bytes - 1)] = e.byte;
          }
          ++frames.back().bytes;
          frames.back().lastEvent = i;
          break;
        case LineEvent::Read: reads.push_back({&e, i, timer, tick}); break;
        case LineEvent::Ended:
          if (!ended) ended = i;
          break;
        case LineEvent::Lost:
          if (!lostAt) lostAt = i;
          break;
        default: break;
      }
    }
  }

  // The reply to frame `k`: the first byte read after it and before the next
  // frame. A read that got nothing is not yet the reply: a late
  // acknowledgement is judged by the next tick, before anything more is sent.
  const LineEvent* replyTo(std::size_t k) const {
    const std::size_t from = frames[k].lastEvent;
    const std::size_t to = k + 1 < frames.size() ? frames[k + 1].firstEvent : SIZE_MAX;
    for (const Read& r : reads)
      if (r.index > from && r.index < to && !r.event->got.empty()) return r.event;
    return nullptr;
  }
  bool acknowledged(std::size_t k) const {
    const LineEvent* reply = replyTo(k);
    return reply && reply->got.front() == AckByte;
  }
  // The 2048-byte read of the flash answer.
  const Read* answerRead() const {
    for (const Read& r : reads)
      if (r.event->asked == std::size_t(kImageSize)) return &r;
    return nullptr;
  }
  bool lostBeforeEnd() const { return lostAt && (!ended || *lostAt < *ended); }
};

bool equalsImage(const std::vector<std::uint8_t>& got, const FlashImage& image) {
  return got.size() == std::size_t(kImageSize) && std::equal(got.begin(), got.end(), image.bytes().begin());
}

FlashImage imageOf(const std::vector<std::uint8_t>& got) {
  FlashImage image;
  std::copy_n(got.begin(), std::min(got.size(), std::size_t(kImageSize)), image.bytes().begin());
  return image;
}

bool sameDifferences(const std::vector<ByteDifference>& a, const std::vector<ByteDifference>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ByteDifference& x, const ByteDifference& y) {
    return x.offset == y.offset && x.expected == y.expected && x.found == y.found;
  });
}

bool isProgram(RunKind k) { return k == RunKind::EditorProgram || k == RunKind::PortProgram; }
bool isRead(RunKind k) { return k == RunKind::EditorRead || k == RunKind::PortRead; }

class Checker {
 public:
  explicit Checker(const RunRecord& r) : r_(r), line_(r.trace) {}

  Verdict run() {
    checkEnds();
    checkFrames();
    checkTiming();
    if (isPortRun(r_.plan.kind))
      checkPortRun();
    else
      checkEditorRun();
    checkTruth();
    return verdict_;
  }

 private:
  void fail(const QString& what) { verdict_.broken << what; }
  // The run told of a success that the line or the device does not show.
  void failSuccess(const QString& what) {
    fail(what);
    verdict_.falseSuccess = true;
  }

  int writeFrames() const {
    return int(std::count_if(line_.frames.begin(), line_.frames.end(),
                             [](const Frame& f) { return f.letter == kWriteLetter; }));
  }
  bool handshakeAcknowledged() const { return !line_.frames.empty() && line_.acknowledged(0); }
  // Every write frame sent had its acknowledgement.
  bool allWritesAcknowledged() const {
    for (std::size_t k = 0; k < line_.frames.size(); ++k)
      if (line_.frames[k].letter == kWriteLetter && !line_.acknowledged(k)) return false;
    return true;
  }
  const std::vector<std::uint8_t>* answer() const {
    const Read* read = line_.answerRead();
    return read ? &read->event->got : nullptr;
  }
  bool wholeAnswer() const { return answer() && answer()->size() == std::size_t(kImageSize); }
  bool answerEqualsImage() const { return answer() && equalsImage(*answer(), r_.plan.image); }

  void checkEnds() {
    if (r_.endings != 1) fail(u"the run ended %1 times (once expected)"_s.arg(r_.endings));
    if (line_.writesAfterEnd > 0) fail(u"%1 bytes were sent after the run had ended"_s.arg(line_.writesAfterEnd));
    if (r_.timersLeftRunning) fail(u"a run timer was still running long after the end"_s);
  }

  // The frames a run may send, in order: the handshake, write frames carrying
  // the image in order, after the 128th the closing sync, then a read request
  // (a read or comparison: the handshake and the request).
  void checkFrames() {
    const auto& frames = line_.frames;
    for (std::size_t k = 0; k < frames.size(); ++k) {
      const Frame& f = frames[k];
      if (!f.whole() && !(k + 1 == frames.size() && line_.lostAt)) fail(u"frame %1 was cut short"_s.arg(k + 1));
      if (f.whole() && f.letter != kWriteLetter && f.data != repeatedLetter(f.letter))
        fail(u"frame %1 (%2) does not repeat its letter"_s.arg(k + 1).arg(QChar(char16_t(f.letter))));
    }
    std::vector<std::uint8_t> expected{kSyncLetter};
    if (isProgram(r_.plan.kind)) {
      for (int i = 0; i < kFrameCount; ++i) expected.push_back(kWriteLetter);
      expected.push_back(kSyncLetter);
    }
    expected.push_back(kReadRequestLetter);
    for (std::size_t k = 0; k < frames.size(); ++k) {
      if (k >= expected.size() || frames[k].letter != expected[k]) {
        fail(u"frame %1 is an unexpected %2 frame"_s.arg(k + 1).arg(QChar(char16_t(frames[k].letter))));
        return;
      }
      if (frames[k].letter == kWriteLetter && frames[k].whole()) {
        const int offset = int(k - 1) * kFrameDataLength;
        if (frames[k].data != WriteFrame(r_.plan.image, offset))
          fail(u"write frame %1 does not carry image bytes %2 to %3"_s.arg(k).arg(offset).arg(offset + 15));
      }
      if (frames[k].letter == kWriteLetter && k > 1 && !line_.acknowledged(k - 1))
        fail(u"write frame %1 went out after frame %2 had no acknowledgement"_s.arg(k).arg(k - 1));
    }
    if (frames.size() > 1 && !handshakeAcknowledged()) fail(u"frames went out after an unanswered handshake"_s);
  }

  // The timing the tool allows, in the figures the protocol gives them (not
  // the product's constants, which a check must not follow): write frames a
  // 200 ms tick apart, the read-back's 50 ms ticks, the request on tick 20
  // and the answer read on tick 128, a read window of 40 ms, the 100 ms
  // pause after the handshake.
  void checkTiming() {
    const auto& frames = line_.frames;
    const Frame* previous = nullptr;
    for (const Frame& f : frames) {
      const bool paced = f.letter == kWriteLetter;
      if (paced && previous && f.at - previous->at < 200.0 - kEpsilonMs)
        fail(u"two frames %1 ms apart"_s.arg(f.at - previous->at, 0, 'f', 3));
      if (paced || !previous) previous = &f;
    }
    const RunTimer readBack = isProgram(r_.plan.kind) ? RunTimer::Verify : RunTimer::Read;
    for (std::size_t k = 0; k < frames.size(); ++k) {
      const Frame& f = frames[k];
      if (f.letter == kReadRequestLetter) {
        if (f.timer != readBack || f.tick != 20)
          fail(u"the read request went out on tick %1, not on tick 20 of the read-back"_s.arg(f.tick));
        // The read-back starts at the closing sync, or after the handshake's
        // pause; its 20th tick of 50 ms is a second later.
        const double after = isProgram(r_.plan.kind) ? 1000.0 : 1100.0;
        if (k > 0 && f.at - frames[k - 1].at < after - kEpsilonMs)
          fail(u"the read request went out %1 ms after the frame before it"_s.arg(f.at - frames[k - 1].at, 0, 'f', 3));
      }
      // The pause of 100 ms, then a whole tick before the first write frame.
      if (k == 1 && f.letter == kWriteLetter && f.at - frames[0].at < 300.0 - kEpsilonMs)
        fail(u"the first write frame went out %1 ms after the handshake"_s.arg(f.at - frames[0].at, 0, 'f', 3));
    }
    if (const Read* read = line_.answerRead()) {
      if (read->timer != readBack || read->tick != 128)
        fail(u"the answer was read on tick %1, not on tick 128"_s.arg(read->tick));
    }
    // The read-back's ticks, 50 ms apart at the least.
    const LineEvent* lastTick = nullptr;
    for (const LineEvent& e : r_.trace) {
      if (e.kind != LineEvent::Tick || e.timer != readBack) continue;
      if (lastTick && e.tick == lastTick->tick + 1 && e.at - lastTick->at < 50.0 - kEpsilonMs)
        fail(u"read-back ticks %1 and %2 came %3 ms apart"_s.arg(lastTick->tick)
                 .arg(e.tick)
                 .arg(e.at - lastTick->at, 0, 'f', 3));
      lastTick = &e;
    }
    checkReadWindows();
    checkAcknowledgements();
  }

  // Every read returns as soon as its bytes are there, else 40 ms after it
  // began: never later, and never sooner with bytes still missing.
  void checkReadWindows() {
    if (!r_.portOpenBefore && !isPortRun(r_.plan.kind)) return;
    for (const Read& read : line_.reads) {
      const LineEvent& e = *read.event;
      // A port found gone ends its read there and then.
      if (line_.lostAt && r_.trace[*line_.lostAt].at <= e.until + kEpsilonMs) continue;
      const double took = e.until - e.at;
      if (took > 40.0 + kEpsilonMs)
        fail(u"a read of %1 bytes waited %2 ms"_s.arg(e.asked).arg(took, 0, 'f', 3));
      else if (e.got.size() < e.asked && took < 40.0 - kEpsilonMs)
        fail(u"a read of %1 bytes gave up after %2 ms with %3"_s.arg(e.asked).arg(took, 0, 'f', 3).arg(e.got.size()));
    }
  }

  // The reads between frame k and the next frame (or the end).
  std::vector<const Read*> readsAfter(std::size_t k) const {
    const std::size_t from = line_.frames[k].lastEvent;
    const std::size_t to = k + 1 < line_.frames.size() ? line_.frames[k + 1].firstEvent : SIZE_MAX;
    std::vector<const Read*> found;
    for (const Read& r : line_.reads)
      if (r.index > from && r.index < to) found.push_back(&r);
    return found;
  }

  // An acknowledgement missing from its 40 ms window is judged once the
  // next frame is due: a write frame's on the next tick, 200 ms after the
  // frame; the handshake's after the 100 ms pause. Each that came so is
  // counted in the report as late.
  void checkAcknowledgements() {
    const auto& frames = line_.frames;
    const bool stopped = r_.stopRequested || line_.lostBeforeEnd();
    int lateOnLine = 0;
    for (std::size_t k = 0; k < frames.size(); ++k) {
      const Frame& f = frames[k];
      const bool handshake = k == 0;
      if (!f.whole()) continue;
      const std::vector<const Read*> reads = readsAfter(k);
      // The closing sync's reply is read once, whatever it is.
      if (f.letter == kSyncLetter && !handshake && reads.size() != 1 && !stopped)
        fail(u"the closing reply was read %1 times"_s.arg(reads.size()));
      if (!handshake && f.letter != kWriteLetter) continue;
      const double lastByteAt = r_.trace[f.lastEvent].at;
      const QString name = handshake ? u"the handshake"_s : u"write frame %1"_s.arg(k);
      const auto gotNothing = [](const Read* r) { return r->event->got.empty(); };
      if (reads.size() >= 2 && gotNothing(reads[0])) {
        const LineEvent& second = *reads[1]->event;
        const bool onTime = handshake ? second.at >= reads[0]->event->until + 100.0 - kEpsilonMs
                                      : second.at >= f.at + 200.0 - kEpsilonMs;
        if (!onTime)
          fail(u"%1's acknowledgement was looked for again %2 ms after it"_s.arg(name).arg(
              second.at - (handshake ? lastByteAt : f.at), 0, 'f', 3));
        if (!second.got.empty() && second.got.front() == AckByte) ++lateOnLine;
      }
      // Given up on in silence: not before the window the rule leaves it.
      if (!reads.empty() && std::all_of(reads.begin(), reads.end(), gotNothing) && !stopped && line_.ended &&
          k + 1 == frames.size()) {
        const double until = reads.back()->event->until;
        const double needed = handshake ? lastByteAt + 40.0 + 100.0 + 40.0 : f.at + 200.0 + 40.0;
        if (until < needed - kEpsilonMs)
          fail(u"%1 was given up %2 ms after it went out"_s.arg(name).arg(until - (handshake ? lastByteAt : f.at), 0,
                                                                             'f', 3));
      }
    }
    // What the run says of its late acknowledgements (not kept by a run
    // stopped or cut off from outside).
    if (stopped) return;
    const std::optional<int> said = r_.report    ? std::optional(r_.report->lateAcks)
                                    : r_.outcome ? std::optional(r_.outcome->lateAcks)
                                                 : std::nullopt;
    if (said && *said != lateOnLine)
      fail(u"%1 late acknowledgements said, %2 on the line"_s.arg(*said).arg(lateOnLine));
  }

  void checkEditorRun() {
    if (!r_.outcome) return;
    const RunOutcome& o = *r_.outcome;
    const RunKind kind = r_.plan.kind;
    const bool stayedOpen = r_.portOpenBefore && !r_.lost;
    if (r_.portOpenAfter != stayedOpen) fail(u"the editor's port was not left as it was"_s);
    if (kind != RunKind::EditorRead || o.end != RunOutcome::ReadDone) {
      if (r_.imageAfter != r_.plan.image) fail(u"the editor's image changed without a whole read"_s);
    }
    switch (o.end) {
      case RunOutcome::HandshakeUnanswered:
        if (handshakeAcknowledged()) fail(u"said the handshake was unanswered, but it was acknowledged"_s);
        break;
      case RunOutcome::NoAcknowledgement: {
        // The frame named is the last one sent, or one that met a port already gone.
        const int sent = writeFrames();
        const bool named = o.frame == sent ? !line_.acknowledged(std::size_t(sent))
                                           : o.frame == sent + 1 && line_.lostAt.has_value();
        if (kind != RunKind::EditorProgram || !named)
          fail(u"said write frame %1 was unacknowledged; the line shows otherwise"_s.arg(o.frame));
        break;
      }
      case RunOutcome::Verified:
        if (kind != RunKind::EditorProgram || writeFrames() != kFrameCount || !allWritesAcknowledged() ||
            !answerEqualsImage())
          failSuccess(u"said verified without 128 acknowledged frames and an answer equal to the image"_s);
        break;
      case RunOutcome::VerifyFailed: {
        if (kind != RunKind::EditorProgram || answerEqualsImage() || !answer())
          fail(u"said the verification failed, but the answer equals the image"_s);
        else if (!sameDifferences(o.differences, differingBytes(r_.plan.image, *answer())))
          fail(u"the differences named are not those of the answer"_s);
        break;
      }
      case RunOutcome::ReadDone:
        if (kind != RunKind::EditorRead || !wholeAnswer() || r_.imageAfter != imageOf(*answer()))
          failSuccess(u"said read, but the image is not the 2048 bytes that came"_s);
        break;
      case RunOutcome::ShortAnswer:
        if (kind == RunKind::EditorProgram || wholeAnswer()) fail(u"said the answer was short, but it was whole"_s);
        break;
      case RunOutcome::Compared:
        if (kind != RunKind::EditorCompare || !wholeAnswer() || o.flash != imageOf(*answer()) ||
            !sameDifferences(o.differences, differingBytes(r_.plan.image, o.flash))) {
          const QString what = u"the comparison does not compare the answer that came with the image"_s;
          if (o.differences.empty())
            failSuccess(what);
          else
            fail(what);
        }
        break;
      case RunOutcome::Stopped:
        if (!r_.stopRequested) fail(u"said stopped, but nobody stopped it"_s);
        break;
    }
  }

  void checkPortRun() {
    if (!r_.report) return;
    const PortRunReport& rep = *r_.report;
    const RunKind kind = r_.plan.kind;
    if (r_.portOpenAfter) fail(u"the port was left open"_s);
    if (r_.opens != 1) fail(u"the port was opened %1 times"_s.arg(r_.opens));
    if (rep.result != RunResult::Ok && rep.result != RunResult::Interrupted && rep.message.isEmpty())
      fail(u"%1 without a message naming the cause"_s.arg(resultName(rep.result)));
    if (line_.lostBeforeEnd() && rep.result != RunResult::PortUnavailable) {
      const Read* read = line_.answerRead();
      if (!wholeAnswer() || read->index > *line_.lostAt)
        fail(u"the device vanished, but the run says %1"_s.arg(resultName(rep.result)));
    }
    switch (rep.result) {
      case RunResult::Ok: {
        const bool good = kind == RunKind::PortProgram
                              ? writeFrames() == kFrameCount && allWritesAcknowledged() && answerEqualsImage()
                          : kind == RunKind::PortVerify ? answerEqualsImage()
                                                        : wholeAnswer() && rep.flash == imageOf(*answer());
        if (!good) failSuccess(u"said ok, but the line does not show it"_s);
        break;
      }
      case RunResult::NoResponse: {
        const bool cause = !handshakeAcknowledged() || (kind == RunKind::PortProgram && !allWritesAcknowledged()) ||
                           (kind == RunKind::PortRead && !wholeAnswer());
        if (!cause || (kind == RunKind::PortVerify && handshakeAcknowledged()))
          fail(u"said no-response, but the device answered"_s);
        break;
      }
      case RunResult::VerifyFailed:
        if (kind == RunKind::PortRead || answerEqualsImage())
          fail(u"said verify-failed, but the answer equals the image"_s);
        break;
      case RunResult::PortUnavailable:
        if (!line_.lostBeforeEnd() && r_.opens > 0 && !r_.plan.openFails)
          fail(u"said port-unavailable, but the port was there"_s);
        break;
      case RunResult::Interrupted:
        if (!r_.stopRequested) fail(u"said interrupted, but nobody stopped it"_s);
        break;
      case RunResult::OutputFailed: fail(u"said output-failed, but nothing is written"_s); break;
    }
  }

  // What the device itself holds, and what a run free of faults must do.
  void checkTruth() {
    if (succeeded(r_) && isProgram(r_.plan.kind) && r_.deviceFlash && *r_.deviceFlash != r_.plan.image)
      failSuccess(u"said programmed, but the device's flash differs from the image"_s);
    if (!r_.plan.faultless || !r_.deviceFlash) return;
    const bool flashEqual = *r_.deviceFlash == r_.plan.image;
    const RunKind kind = r_.plan.kind;
    const bool expectSuccess = kind == RunKind::PortVerify || kind == RunKind::EditorCompare ? flashEqual : true;
    if (succeeded(r_) != expectSuccess) fail(u"a run without faults ended %1"_s.arg(resultText(r_)));
    if (isRead(kind) && succeeded(r_)) {
      const FlashImage got = kind == RunKind::EditorRead ? r_.imageAfter : r_.report->flash;
      if (got != *r_.deviceFlash) fail(u"a read without faults did not bring the device's flash"_s);
    }
  }

  const RunRecord& r_;
  LineView line_;
  Verdict verdict_;
};

QString endName(const RunOutcome& o) {
  switch (o.end) {
    case RunOutcome::HandshakeUnanswered: return u"handshake unanswered"_s;
    case RunOutcome::NoAcknowledgement: return u"no acknowledgement of write frame %1"_s.arg(o.frame);
    case RunOutcome::Verified: return u"verified"_s;
    case RunOutcome::VerifyFailed:
      return u"verify failed (%1 bytes came, %2 differ)"_s.arg(o.bytesReceived).arg(o.differences.size());
    case RunOutcome::ReadDone: return u"read"_s;
    case RunOutcome::ShortAnswer: return u"short answer (%1 bytes)"_s.arg(o.bytesReceived);
    case RunOutcome::Compared: return u"compared (%1 differ)"_s.arg(o.differences.size());
    case RunOutcome::Stopped: return u"stopped"_s;
  }
  return {};
}

}  // namespace

bool succeeded(const RunRecord& record) {
  if (record.report) return record.report->result == RunResult::Ok;
  if (!record.outcome) return false;
  const RunOutcome& o = *record.outcome;
  return o.end == RunOutcome::Verified || o.end == RunOutcome::ReadDone ||
         (o.end == RunOutcome::Compared && o.differences.empty());
}

QString resultWord(const RunRecord& record) {
  if (record.report) return resultName(record.report->result);
  if (!record.outcome) return u"no-end"_s;
  switch (record.outcome->end) {
    case RunOutcome::HandshakeUnanswered: return u"handshake-unanswered"_s;
    case RunOutcome::NoAcknowledgement: return u"no-acknowledgement"_s;
    case RunOutcome::Verified: return u"verified"_s;
    case RunOutcome::VerifyFailed: return u"verify-failed"_s;
    case RunOutcome::ReadDone: return u"read"_s;
    case RunOutcome::ShortAnswer: return u"short-answer"_s;
    case RunOutcome::Compared: return record.outcome->differences.empty() ? u"compared-equal"_s : u"compared-different"_s;
    case RunOutcome::Stopped: return u"stopped"_s;
  }
  return {};
}

QString resultText(const RunRecord& record) {
  if (record.report) {
    const QString word = resultName(record.report->result);
    return record.report->message.isEmpty() ? word : word + u": "_s + record.report->message;
  }
  if (record.outcome) return endName(*record.outcome);
  return u"no end"_s;
}

Verdict checkRun(const RunRecord& record) { return Checker(record).run(); }

}  // namespace zelbrix::fuzz
