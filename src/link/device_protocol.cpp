#include "device_protocol.h"

#include <algorithm>
#include <chrono>

namespace zelbrix {

FrameData repeatedLetter(std::uint8_t letter) {
  FrameData data;
  data.fill(letter);
  return data;
}

FrameData WriteFrame(const FlashImage& image, int offset) {
  FrameData data;
  for (int i = 0; i < kFrameDataLength; ++i) data[std::size_t(i)] = image[offset + i];
  return data;
}

void SendFrame(SerialPort& port, std::uint8_t letter, const FrameData& data,
               const std::function<void()>& letterSent) {
  port.WritePortByte(letter);
  if (letterSent) letterSent();
  for (std::uint8_t b : data) port.WritePortByte(b);
}

std::uint8_t ReadReplyByte(SerialPort& port) {
  std::uint8_t cell = 0;
  port.ReadPort(std::span(&cell, 1));
  return cell;
}

Reply ReadReply(SerialPort& port) {
  std::uint8_t cell = 0;
  if (port.ReadPort(std::span(&cell, 1)) == 0) return std::nullopt;
  return cell;
}

void WaitForQuietLine(SerialPort& port) {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::milliseconds(kQuietWaitMs);
  std::array<std::uint8_t, 256> dropped{};
  while (port.isOpen() && port.ReadPort(dropped) > 0 && Clock::now() < until) {
  }
  port.PurgePortInput();
}

Reply SendHandshake(SerialPort& port) {
  WaitForQuietLine(port);
  SendFrame(port, kSyncLetter, SyncFrame);
  return ReadReply(port);
}

bool Handshake(SerialPort& port) { return SendHandshake(port) == AckByte; }

std::size_t ReadImageAnswer(SerialPort& port, ImageAnswer& answer) {
  answer.fill(0);
  return port.ReadPort(answer);
}

}  // namespace zelbrix
