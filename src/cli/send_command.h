// send: a key's command, or bytes given on the command line, tried on the
// equipment at its serial settings, with the reply printed.
#pragma once

namespace zelbrix::cli {

struct Invocation;

// Everything is checked before the port is touched (exit 2). Exit 0 when a
// reply came (or none came and --no-reply-ok is given), 1 otherwise.
int runSend(const Invocation& invocation);

}  // namespace zelbrix::cli
