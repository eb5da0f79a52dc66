// The commands for whoever wires a bench: the ports and the doctor.
#pragma once

#include "cli_ports.h"

namespace zelbrix::cli {

struct Invocation;

int portsCommand();
// Exit 1 when a check found a problem.
int doctorCommand(const GivenPorts& given, bool asJson);

// Their entries in the table of commands.
int runPorts(const Invocation& invocation);
int runDoctor(const Invocation& invocation);

}  // namespace zelbrix::cli
