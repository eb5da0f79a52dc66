#include "equipment_try.h"

#include <QElapsedTimer>

#include <array>

#include "port_names.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

QString bytesWord(std::size_t n) { return n == 1 ? u"1 byte"_s : u"%1 bytes"_s.arg(n); }

qint64 monotonicMs() {
  QElapsedTimer clock;
  clock.start();
  return clock.msecsSinceReference();
}

}  // namespace

QString tryResultName(TryResult result) {
  switch (result) {
    case TryResult::Ok: return u"ok"_s;
    case TryResult::NoReply: return u"no-reply"_s;
    case TryResult::PortUnavailable: return u"port-unavailable"_s;
  }
  return {};
}

QString TryCause::english() const {
  switch (kind) {
    case Kind::None: return {};
    case Kind::PortProblem: return port.english();
    case Kind::ProgrammingPort:
      return u"The editor holds %1 open as its programming port: its device is the keypad, not the equipment. "
             u"Pick the port the equipment is on."_s.arg(device);
    case Kind::PortNotOpened: return u"it could not be opened: "_s + open.english();
    case Kind::VanishedWhileSending:
      return u"the device vanished while the command was sent (at byte %1 of %2)"_s.arg(at).arg(of);
    case Kind::VanishedWhileAwaited: return u"the device vanished while the reply was awaited"_s;
    case Kind::VanishedDuringReply: return u"the device vanished during the reply (%1 had come)"_s.arg(bytesWord(at));
    case Kind::NoReply: return u"no reply within %1 ms"_s.arg(waitMs);
  }
  return {};
}

CommandBytes keypadBytes(const FlashImage& image, int key) {
  return keyCommand(image, key, image.flag(FlagAscii) ? CommandView::Ascii : CommandView::Hex);
}

EquipmentTry::EquipmentTry(SerialPort& port, TryClock clock)
    : port_(port), clock_(clock ? std::move(clock) : TryClock(&monotonicMs)) {}

EquipmentTry::~EquipmentTry() { abandon(); }

bool EquipmentTry::start(const TryRequest& request) {
  abandon();
  report_ = TryReport{};
  report_.request = request;
  report_.startedAt = QDateTime::currentDateTime();
  report_.startedMs = clock_();
  lastByteMs_ = 0;
  lost_ = false;
  active_ = true;

  if (!request.programmingDevice.isEmpty() && deviceKey(request.programmingDevice) == deviceKey(request.devicePath)) {
    TryCause held;
    held.kind = TryCause::Kind::ProgrammingPort;
    held.device = request.programmingDevice;
    end(TryResult::PortUnavailable, held);
    return false;
  }
  port_.setLostHandler([this] { lost_ = true; });
  port_.setLineSettings(request.settings);
  if (!port_.open(request.devicePath)) {
    TryCause failed;
    failed.kind = TryCause::Kind::PortNotOpened;
    failed.open = port_.openFailure();
    end(TryResult::PortUnavailable, failed);
    return false;
  }
  for (std::size_t i = 0; i < request.bytes.size(); ++i) {
    port_.WritePortByte(request.bytes[i]);
    if (lost_ || !port_.isOpen()) {
      TryCause vanished;
      vanished.kind = TryCause::Kind::VanishedWhileSending;
      vanished.at = i + 1;
      vanished.of = request.bytes.size();
      end(TryResult::PortUnavailable, vanished);
      return false;
    }
  }
  sentAtMs_ = clock_();
  return true;
}

void EquipmentTry::take(std::uint8_t byte) {
  const qint64 at = sinceSent();
  if (!report_.firstByteMs) report_.firstByteMs = at;
  lastByteMs_ = at;
  if (report_.reply.size() < kTryReplyMax)
    report_.reply.push_back(byte);
  else
    report_.replyCut = true;
}

bool EquipmentTry::listen() {
  if (!active_) return true;
  const auto vanished = [this] {
    TryCause cause;
    cause.kind = report_.reply.empty() ? TryCause::Kind::VanishedWhileAwaited : TryCause::Kind::VanishedDuringReply;
    cause.at = report_.reply.size();
    end(TryResult::PortUnavailable, cause);
    return true;
  };
  if (lost_ || !port_.isOpen()) return vanished();
  const qint64 now = sinceSent();
  if (report_.firstByteMs && now - lastByteMs_ >= kTryQuietMs) {
    end(TryResult::Ok);
    return true;
  }
  if (now >= report_.request.waitMs) {
    TryCause none;
    none.kind = TryCause::Kind::NoReply;
    none.waitMs = report_.request.waitMs;
    if (report_.firstByteMs)
      end(TryResult::Ok);
    else
      end(TryResult::NoReply, none);
    return true;
  }
  // A one-byte read returns as soon as a byte comes, so a byte's time is the
  // moment it came; whatever came with it is taken at once.
  std::uint8_t first = 0;
  if (port_.ReadPort({&first, 1}) == 1) {
    take(first);
    std::array<std::uint8_t, 256> more{};
    while (port_.pendingInput() > 0) {
      const std::size_t n = port_.ReadPort(std::span(more).first(std::min(more.size(), port_.pendingInput())));
      if (n == 0) break;
      for (std::size_t i = 0; i < n; ++i) take(more[i]);
    }
  }
  if (lost_ || !port_.isOpen()) return vanished();
  return false;
}

void EquipmentTry::end(TryResult result, const TryCause& cause) {
  report_.result = result;
  report_.cause = cause;
  report_.message = cause.english();
  report_.endedMs = clock_();
  active_ = false;
  port_.ClosePort();
  port_.setLostHandler({});
}

void EquipmentTry::abandon() {
  if (!active_) return;
  active_ = false;
  port_.ClosePort();
  port_.setLostHandler({});
}

TryReport runTry(SerialPort& port, const TryRequest& request) {
  EquipmentTry attempt(port);
  if (attempt.start(request))
    while (!attempt.listen()) {
    }
  return attempt.report();
}

}  // namespace zelbrix
