// The simulator's side of a terminal line: the line settings a terminal's
// user set up, and setting them.
#pragma once

#include <chrono>

#include <termios.h>

#include "link/serial_port.h"

namespace zelbrix::sim {

// B0 for a rate the simulator does not know.
speed_t speedFor(int bitRate);

// The line as the terminal's user set it up (a pseudo-terminal keeps the
// settings its last user gave it). On a pseudo-terminal only the bit rate
// and stop bits tell: Linux sets every pseudo-terminal to 8 data bits
// without parity whatever its user asks for.
LineSettings lineOf(const termios& t);
void setLine(termios& t, const LineSettings& line);

// The time one character takes on the line: start bit, data, parity, stop.
std::chrono::nanoseconds characterTime(const LineSettings& line);

}  // namespace zelbrix::sim
