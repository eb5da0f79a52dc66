#include "clocked_port.h"

#include <algorithm>

namespace zelbrix::fuzz {

void ClockedPort::send(double at, const std::vector<std::uint8_t>& bytes) {
  if (!open_) return;
  double previous = -1e9;
  for (std::uint8_t b : bytes) {
    // The bytes of one sending follow each other at the line's pace; what
    // the device sends at different times is taken in order of arrival.
    const double arrival = std::max(at, previous + kByteMs);
    if (coming_.empty() || coming_.back().at <= arrival) {
      coming_.push_back({arrival, b});
    } else {
      auto place = std::upper_bound(coming_.begin(), coming_.end(), arrival,
                                    [](double t, const Arrival& a) { return t < a.at; });
      coming_.insert(place, {arrival, b});
    }
    previous = arrival;
  }
}

void ClockedPort::settle(double at) {
  while (!coming_.empty() && coming_.front().at <= at) {
    input_.push_back(coming_.front().byte);
    coming_.pop_front();
    // As the real port: input nobody reads is dropped beyond the bound.
    if (input_.size() > kInputBound) input_.clear();
  }
}

bool ClockedPort::lostNow() {
  if (!open_) return false;
  if (!unplugAt_ || *unplugAt_ > clock_.now) return false;
  open_ = false;
  wasLost_ = true;
  coming_.clear();
  input_.clear();
  trace_.push_back(LineEvent::of(LineEvent::Lost, clock_.now));
  reportLost();
  return true;
}

void ClockedPort::advanceTo(double at) {
  if (unplugAt_ && open_ && *unplugAt_ <= at) {
    clock_.now = std::max(clock_.now, *unplugAt_);
    lostNow();
  }
  clock_.now = std::max(clock_.now, at);
}

bool ClockedPort::open(const QString&) {
  ++opens_;
  trace_.push_back(LineEvent::of(LineEvent::Open, clock_.now));
  coming_.clear();
  input_.clear();
  open_ = !failOpens_ && !(unplugAt_ && *unplugAt_ <= clock_.now);
  return open_;
}

PortOpenFailure ClockedPort::openFailure() const {
  if (open_) return {};
  return {PortOpenFailure::Kind::Other, QStringLiteral("There is no such device."), {}};
}

void ClockedPort::ClosePort() {
  if (!open_) return;
  open_ = false;
  coming_.clear();
  input_.clear();
  trace_.push_back(LineEvent::of(LineEvent::Close, clock_.now));
}

void ClockedPort::WritePortByte(std::uint8_t byte) {
  if (lostNow() || !open_) return;
  LineEvent& e = trace_.emplace_back(LineEvent::of(LineEvent::Write, clock_.now));
  e.byte = byte;
  const double at = clock_.now;
  clock_.now += kWriteCallMs;
  if (device_) device_(byte, at);
  lostNow();
}

std::size_t ClockedPort::ReadPort(std::span<std::uint8_t> buffer) {
  LineEvent e = LineEvent::of(LineEvent::Read, clock_.now);
  e.asked = buffer.size();
  if (!lostNow() && open_) {
    const double deadline = clock_.now + kReadTimeoutMs;
    std::size_t received = 0;
    for (;;) {
      settle(clock_.now);
      while (received < buffer.size() && !input_.empty()) {
        buffer[received++] = input_.front();
        e.got.push_back(input_.front());
        input_.pop_front();
      }
      if (received == buffer.size()) break;
      // Wait for the next byte, the device's loss or the deadline, whichever is first.
      double next = deadline;
      if (!coming_.empty()) next = std::min(next, coming_.front().at);
      if (unplugAt_) next = std::min(next, std::max(clock_.now, *unplugAt_));
      clock_.now = std::max(clock_.now, next);
      if (lostNow()) break;
      if (coming_.empty() || coming_.front().at > deadline) {
        if (clock_.now >= deadline) break;
      }
    }
  }
  e.until = clock_.now;
  trace_.push_back(std::move(e));
  return trace_.back().got.size();
}

void ClockedPort::PurgePortInput() {
  if (lostNow() || !open_) return;
  settle(clock_.now);
  input_.clear();
  trace_.push_back(LineEvent::of(LineEvent::Purge, clock_.now));
}

std::size_t ClockedPort::pendingInput() const {
  if (!open_) return 0;
  std::size_t arrived = input_.size();
  for (const Arrival& a : coming_) {
    if (a.at > clock_.now) break;
    ++arrived;
  }
  return arrived;
}

}  // namespace zelbrix::fuzz
