// zelbrix-cli: the editor's link and image functions from a shell.
#pragma once

#include <QStringList>

namespace zelbrix::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// Runs the command line (arguments[0] is the program) and returns the exit
// status. Device commands run the event loop of the application object.
int run(const QStringList& arguments);

}  // namespace zelbrix::cli
