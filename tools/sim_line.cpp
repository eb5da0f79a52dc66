/*
 * Converts between LineSettings and termios flags, and works out how long a character takes. One
 * rate table serves both directions: a rate missing from it becomes B0, a speed missing from it
 * becomes 0. setLine changes only the caller's struct, which reaches a terminal through tcsetattr.
 */
#include "sim_line.h"

#include <utility>

namespace zelbrix::sim {
namespace {

// The rates a terminal can be set to that the simulator knows by number.
constexpr std::pair<int, speed_t> kSpeeds[] = {{1200, B1200},   {2400, B2400},   {4800, B4800},
                                               {9600, B9600},   {19200, B19200}, {38400, B38400},
                                               {57600, B57600}, {115200, B115200}};

}  // namespace

speed_t speedFor(int bitRate) {
  for (const auto& [rate, speed] : kSpeeds)
    if (rate == bitRate) return speed;
  return B0;
}

LineSettings lineOf(const termios& t) {
  LineSettings line;
  line.bitRate = 0;
  for (const auto& [rate, speed] : kSpeeds)
    if (speed == cfgetospeed(&t)) line.bitRate = rate;
  switch (t.c_cflag & CSIZE) {
    case CS5: line.dataBits = 5; break;
    case CS6: line.dataBits = 6; break;
    case CS7: line.dataBits = 7; break;
    default: line.dataBits = 8; break;
  }
  line.parity = !(t.c_cflag & PARENB) ? LineParity::None : (t.c_cflag & PARODD) ? LineParity::Odd : LineParity::Even;
  line.stopBits = (t.c_cflag & CSTOPB) ? 2 : 1;
  return line;
}

void setLine(termios& t, const LineSettings& line) {
  cfsetispeed(&t, speedFor(line.bitRate));
  cfsetospeed(&t, speedFor(line.bitRate));
  // CSIZE covers several bits, so the old size must be cleared before another is or-ed in; flags
  // outside this mask stay as they were.
  t.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CSTOPB);
  t.c_cflag |= line.dataBits == 7 ? CS7 : CS8;
  if (line.parity != LineParity::None) t.c_cflag |= PARENB;
  if (line.parity == LineParity::Odd) t.c_cflag |= PARODD;
  if (line.stopBits == 2) t.c_cflag |= CSTOPB;
}

std::chrono::nanoseconds characterTime(const LineSettings& line) {
  const int bits = 1 + line.dataBits + (line.parity == LineParity::None ? 0 : 1) + line.stopBits;
  // The rate must not be 0, which lineOf gives for an unlisted speed. 9600 bit/s with 8 data bits,
  // no parity and 1 stop bit makes 10 bits, or 1041666 ns, rounded down.
  return std::chrono::nanoseconds(1'000'000'000LL * bits / line.bitRate);
}

}  // namespace zelbrix::sim
