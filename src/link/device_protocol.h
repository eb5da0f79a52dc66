// The byte protocol of the keypad controller: 17-byte frames from the tool,
// a one-byte acknowledgement or the whole 2048-byte flash from the device.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "../image/flash_image.h"
#include "serial_port.h"

namespace zelbrix {

inline constexpr std::uint8_t kSyncLetter = 0x53;         // 'S'
inline constexpr std::uint8_t kWriteLetter = 0x57;        // 'W'
inline constexpr std::uint8_t kReadRequestLetter = 0x52;  // 'R'
inline constexpr std::uint8_t AckByte = 0x4B;             // 'K'
inline constexpr int kFrameDataLength = 16;
inline constexpr int kFrameLength = 1 + kFrameDataLength;
inline constexpr int kFrameCount = kImageSize / kFrameDataLength;

using FrameData = std::array<std::uint8_t, kFrameDataLength>;
using ImageAnswer = std::array<std::uint8_t, kImageSize>;

// Sixteen copies of the letter: the data of a sync or read-request frame.
FrameData repeatedLetter(std::uint8_t letter);
inline const FrameData SyncFrame = repeatedLetter(kSyncLetter);
inline const FrameData ReadRequestFrame = repeatedLetter(kReadRequestLetter);
// The data of the write frame that carries image bytes from `offset` up.
FrameData WriteFrame(const FlashImage& image, int offset);

// The letter and then the 16 data bytes, each in a write of its own;
// `letterSent` runs once the letter has been handed to the port.
void SendFrame(SerialPort& port, std::uint8_t letter, const FrameData& data,
               const std::function<void()>& letterSent = {});
// One byte read into a zeroed cell: no reply reads as 0x00.
std::uint8_t ReadReplyByte(SerialPort& port);
// The reply to a frame: the byte that came within the read window, or
// nothing (which a 0x00 byte is not).
using Reply = std::optional<std::uint8_t>;
Reply ReadReply(SerialPort& port);

// How long the end of a flash answer can still be on its way: 2048 bytes at
// 19200 bit/s, and a little more.
inline constexpr int kQuietWaitMs = 1200;
// Reads and drops what arrives until the line has been quiet for one read
// window, or kQuietWaitMs have passed, then purges. A run interrupted during
// its answer leaves the device still sending it; a handshake sent into that
// would have its acknowledgement lost among the answer's bytes.
void WaitForQuietLine(SerialPort& port);
// A quiet line, the sync frame, one reply.
Reply SendHandshake(SerialPort& port);
// True only for the acknowledgement.
bool Handshake(SerialPort& port);
// One read of 2048 bytes into a zeroed buffer: what did not come reads as
// 0x00. Returns how many bytes came.
std::size_t ReadImageAnswer(SerialPort& port, ImageAnswer& answer);

}  // namespace zelbrix
