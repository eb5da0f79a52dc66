#include "console.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>
#include <map>

#include <sys/ioctl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace zelbrix::cli {
namespace {

// Streams given up, by their address: printing happens on the main thread only.
std::map<std::FILE*, bool>& givenUp() {
  static std::map<std::FILE*, bool> streams;
  return streams;
}

bool isTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

}  // namespace

void say(std::FILE* stream, const QString& text) {
  if (givenUp()[stream]) return;
  const QByteArray bytes = text.toLocal8Bit();
  errno = 0;
  const bool written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream) == std::size_t(bytes.size());
  if (written && std::fflush(stream) == 0) return;
  const int error = errno;
  givenUp()[stream] = true;
  if (stream == stdout)
    say(stderr, QCoreApplication::translate(
                    "zelbrix-cli",
                    "zelbrix-cli: standard output cannot be written (%1): nothing more is printed there; every "
                    "run goes on to its end, and the exit status tells how they ended\n")
                    .arg(QString::fromLocal8Bit(std::strerror(error))));
}

void giveUpTerminals() {
  for (std::FILE* stream : {stdout, stderr})
    if (isTerminal(stream)) givenUp()[stream] = true;
}

bool isLiveTerminal(std::FILE* stream) { return !givenUp()[stream] && isTerminal(stream); }

TerminalSize terminalSize(std::FILE* stream) {
  winsize size{};
  if (!isLiveTerminal(stream) || ::ioctl(::fileno(stream), TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_col, size.ws_row};
}

}  // namespace zelbrix::cli
