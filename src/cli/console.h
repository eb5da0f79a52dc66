// Printing for the command line, one way for every message: a stream that
// fails (a closed pipe, a full disk) or a terminal that has hung up is given
// up for good, and whatever runs goes on unharmed.
#pragma once

#include <QString>

#include <cstdio>

namespace zelbrix::cli {

// Writes every byte of the text (a NUL too) and flushes. Nothing happens on
// a stream that was given up. When standard output fails, standard error
// says so, once.
void say(std::FILE* stream, const QString& text);

// The terminal has hung up: every stream that is a terminal is given up.
void giveUpTerminals();

// Whether the stream is a terminal that has not been given up.
bool isLiveTerminal(std::FILE* stream);

// The terminal's size in characters; zeros when the stream is no live
// terminal or the size is unknown.
struct TerminalSize {
  int columns = 0;
  int rows = 0;
};
TerminalSize terminalSize(std::FILE* stream);

}  // namespace zelbrix::cli
