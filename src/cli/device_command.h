// program, verify and read: runs on one or many ports at once.
#pragma once

#include <QString>
#include <QStringList>

#include "cli.h"
#include "cli_ports.h"

namespace zelbrix::cli {

struct DeviceJob {
  RunCommand command;
  QString file;  // IMAGE, or OUTPUT (a pattern with several ports)
  GivenPorts ports;
  QString log;  // the production record to append to, if any
  // The plant's database every record is shipped to, if any; its spool is
  // `log`, or the station's file of the day.
  QString recordDb;
  bool force = false;
  bool json = false;
};

// Checks everything before any port is touched; from then on every port is
// reported and the command ends only when every run has.
int deviceCommand(const DeviceJob& job, const Engine& engine);

struct Invocation;
// program, verify and read in the table of commands.
int runDevice(const Invocation& invocation);

}  // namespace zelbrix::cli
