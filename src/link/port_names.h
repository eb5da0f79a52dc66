// Port texts as a user gives them (list names COM1 to COM18, or device
// paths) and the devices they lead to; the command line and the station take
// ports the same way.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "port_choice.h"

namespace zelbrix {

// A port as it is gone on with, for opening, duplicates and reports alike:
// spaces and control characters around it are dropped, and a device path
// (any text with a '/') is made absolute against the current folder (a
// relative name would otherwise be looked for under /dev/).
QString portAsGiven(const QString& text);

// Why a port text leads to no device it can be run on: the window words it,
// english() for the command line.
struct PortProblem {
  enum class Kind {
    None,
    BadPath,       // `given` is a path with a `fault`
    BadEntry,      // the [Ports] entry `given` names cannot be used: `entry`
    NotAPort,      // neither a port name nor a device path
    LeadsNowhere,  // it leads to no device
    GivenTwice,    // `given` is given twice
    SamePort,      // `other`, given before, and `given` lead to `device`
  };
  Kind kind = Kind::None;
  QString given;
  QString other;
  QString device;
  PathFault fault = PathFault::None;
  EntryProblem entry;
  QString english() const;
};

// A list name ("COM1" to "COM18", in any case) becomes the device the
// editor's settings lead it to; any text with a '/' is a device path. Anything
// else, or a [Ports] entry that cannot be used, is refused with the reason
// (`error`: the same in English).
std::optional<QString> resolvePort(const QString& given, const PortChoiceStore& store, QString* error,
                                   PortProblem* problem = nullptr);

// What two port texts have in common when they lead to the same device
// (links followed).
QString deviceKey(const QString& devicePath);

struct ResolvedPort {
  QString port;        // as given
  QString devicePath;  // what it leads to
};

// Every port resolved, in order. Refused with the reason when one cannot be
// resolved, leads to no device, or leads to a device an earlier one leads to
// (the same port twice, also as a name and as its path); `failedAt` then
// says which.
std::optional<std::vector<ResolvedPort>> resolvePorts(const QStringList& given, const PortChoiceStore& store,
                                                      QString* error, qsizetype* failedAt = nullptr,
                                                      PortProblem* problem = nullptr);

// User-given text as it can be shown in a message: control characters
// (a NUL, a carriage return) appear as \xNN instead of acting on a terminal.
QString shown(const QString& text);

}  // namespace zelbrix
