/*
 * Plays the device's end of the protocol one byte at a time. receive() gathers bytes into a frame
 * of fixed length, handleFrame() acts on its first byte, and the reply goes back to the caller to
 * send. The count of write frames ties the frames together: it gives the place in the flash and
 * tells a closing sync from a handshake. The configured faults bend replies, and one of them also
 * keeps data from being stored.
 */
#include "sim_device.h"

#include <algorithm>
#include <cstdio>

#include "link/device_protocol.h"

namespace zelbrix::sim {
namespace {

std::string hex(std::uint8_t b) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", b);
  return text;
}

constexpr std::uint8_t kExtraByte = 0xEE;

}  // namespace

std::uint8_t DeviceModel::ackByte() const { return faults_.replyByte.value_or(AckByte); }

std::optional<Reply> DeviceModel::receive(std::uint8_t byte) {
  frame_.push_back(byte);
  if (int(frame_.size()) < kFrameLength) return std::nullopt;
  std::optional<Reply> reply = handleFrame();
  frame_.clear();
  // Checked only after the frame was handled, so a silent device still stores data and counts
  // frames.
  if (faults_.silent && reply) {
    note("  (silent: nothing sent)");
    return std::nullopt;
  }
  return reply;
}

std::optional<Reply> DeviceModel::handleFrame() {
  const std::uint8_t letter = frame_.front();
  if (letter == kSyncLetter) {
    // Only the sync right after the last write frame closes a programming
    // run; any other starts a new run, also after a run that was stopped
    // half-way, whose frames must not count into the next.
    const bool closing = writeFrames_ == kFrameCount;
    writeFrames_ = 0;
    if (closing) {
      note("S closing sync after " + std::to_string(kFrameCount) + " write frames -> " + hex(ackByte()));
      return Reply{{ackByte()}, faults_.closingDelayMs};
    }
    note("S handshake -> " + hex(ackByte()));
    return Reply{{ackByte()}, 0};
  }
  if (letter == kWriteLetter) {
    ++writeFrames_;
    // The place follows from the count alone: frame 1 goes to offset 0, frame 3 to 2 *
    // kFrameDataLength.
    const int offset = (writeFrames_ - 1) * kFrameDataLength;
    std::string line = "W frame " + std::to_string(writeFrames_) + " offset " + std::to_string(offset) + ":";
    for (std::size_t i = 1; i < frame_.size(); ++i) line += " " + hex(frame_[i]);
    // Returns before the data is stored: with 3, frames 1 and 2 reach the flash and later ones do
    // not, though they are still counted.
    if (faults_.stopAckAtFrame > 0 && writeFrames_ >= faults_.stopAckAtFrame) {
      note(line + " -> no acknowledgement");
      return std::nullopt;
    }
    if (offset + kFrameDataLength <= kImageSize) {
      for (int i = 0; i < kFrameDataLength; ++i) flash_[offset + i] = frame_[std::size_t(i + 1)];
      if (flashWritten) flashWritten();
    }
    note(line + " -> " + hex(ackByte()));
    return Reply{{ackByte()}, 0};
  }
  if (letter == kReadRequestLetter) {
    writeFrames_ = 0;
    // A copy, so the faults below change the answer and never the flash.
    std::vector<std::uint8_t> answer(flash_.bytes().begin(), flash_.bytes().end());
    if (faults_.corruptOffset >= 0 && faults_.corruptOffset < kImageSize)
      answer[std::size_t(faults_.corruptOffset)] ^= 0xFF;
    // Cutting comes after corrupting, so a corrupted byte beyond the cut is not sent; the extra
    // bytes follow whatever is left.
    if (faults_.answerBytes >= 0 && faults_.answerBytes < kImageSize) answer.resize(std::size_t(faults_.answerBytes));
    answer.insert(answer.end(), std::size_t(std::max(0, faults_.extraBytes)), kExtraByte);
    note("R read request -> " + std::to_string(answer.size()) + " bytes");
    return Reply{std::move(answer), 0};
  }
  note("frame with unknown letter " + hex(letter) + " ignored");
  return std::nullopt;
}

}  // namespace zelbrix::sim
