// The ports the command line is given, and the files it builds from port
// names.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "link/port_names.h"

namespace zelbrix {
class PortChoiceStore;
}

namespace zelbrix::cli {

// Ports as given, with -p or in a ports file, in order.
struct GivenPorts {
  QStringList ports;
  // Where each came from: "bench.ports:3" for a ports file's line, empty
  // for a --port.
  QStringList origins;

  void add(const QString& port, const QString& origin = {});
  bool isEmpty() const { return ports.isEmpty(); }
  qsizetype size() const { return ports.size(); }
  // A refusal of port `index`, with the file and line it came from.
  QString refusal(qsizetype index, const QString& error) const;
};

// resolvePorts() over ports as given; a refusal names the ports file and
// line of the port refused.
std::optional<std::vector<ResolvedPort>> resolveGivenPorts(const GivenPorts& given, const PortChoiceStore& store,
                                                           QString* error);

// The port as a piece of a file name: a device path loses its "/dev/" and
// has its other slashes turned into '_'.
QString portFileName(const QString& given);

// OUTPUT with "{port}" replaced by the port's file name.
QString outputPathFor(const QString& pattern, const QString& given);

}  // namespace zelbrix::cli
