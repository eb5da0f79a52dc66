// The device's side of the protocol, as a state machine over received bytes.
// Used by the simulator program and, in memory, by tests.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "image/flash_image.h"

namespace zelbrix::sim {

struct Faults {
  bool silent = false;               // never answer anything
  int stopAckAtFrame = 0;            // write frame n and later get no acknowledgement (0: never)
  std::optional<std::uint8_t> replyByte;  // answer with this byte instead of 'K'
  int answerBytes = kImageSize;      // send only the first n bytes of the flash answer
  int closingDelayMs = 0;            // the reply to the closing sync comes this late
  int corruptOffset = -1;            // the answer has this byte changed (flash stays right)
  int extraBytes = 0;                // bytes sent after the flash answer
};

struct Reply {
  std::vector<std::uint8_t> bytes;
  int delayMs = 0;
};

class DeviceModel {
 public:
  explicit DeviceModel(Faults faults = {}) : faults_(faults) {}

  // Feeds one byte from the line; once it completes a frame, the reply to
  // send (if the device answers).
  std::optional<Reply> receive(std::uint8_t byte);
  // Drops a partly received frame, as after a pause on the line.
  void dropPartialFrame() { frame_.clear(); }
  // True while a frame has begun and is not complete.
  bool midFrame() const { return !frame_.empty(); }

  FlashImage& flash() { return flash_; }
  const FlashImage& flash() const { return flash_; }

  // A line for each frame handled.
  std::function<void(const std::string&)> log;
  // Called after write frame data has been stored into the flash.
  std::function<void()> flashWritten;

 private:
  std::optional<Reply> handleFrame();
  std::uint8_t ackByte() const;
  void note(const std::string& line) const {
    if (log) log(line);
  }

  Faults faults_;
  FlashImage flash_;
  std::vector<std::uint8_t> frame_;
  int writeFrames_ = 0;  // write frames since the last sync or read request
};

}  // namespace zelbrix::sim
