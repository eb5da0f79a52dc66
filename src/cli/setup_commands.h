// The commands for whoever wires a bench: the ports and the doctor.
#pragma once

#include <QStringList>

namespace zelbrix::cli {

int portsCommand();
// Exit 1 when a check found a problem.
int doctorCommand(const QStringList& given, bool asJson);

}  // namespace zelbrix::cli
