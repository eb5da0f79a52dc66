// zelbrix-cli: the editor's link and image functions from a shell.
#pragma once

#include <QStringList>

#include <cstdio>

#include "cli_common.h"
#include "production/gang_run.h"

namespace zelbrix::cli {

// What device commands run on and print to: serial ports in threads of
// their own, standard output and standard error. Tests put in-memory ports,
// thread starts that fail, and files here.
struct Engine {
  PortRun::PortFactory makePort;
  GangRun::ThreadStarter startThread = &GangRun::startThread;
  std::FILE* out = stdout;
  std::FILE* err = stderr;
};

// Runs the command line (arguments[0] is the program) and returns the exit
// status. Device commands run the event loop of the application object.
int run(const QStringList& arguments);
int run(const QStringList& arguments, const Engine& engine);

}  // namespace zelbrix::cli
