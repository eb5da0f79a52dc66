// send: a key's command, or bytes given on the command line, tried on the
// equipment at its serial settings, with the reply printed.
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include "cli.h"

namespace zelbrix::cli {

// The options only send takes.
struct SendOptions {
  SendOptions();
  QList<QCommandLineOption> all() const;
  // The first of them given on this command line, as "--key"; empty for none.
  QString firstGiven(const QCommandLineParser& parser) const;

  QCommandLineOption key;
  QCommandLineOption bytes;
  QCommandLineOption waitMs;
  QCommandLineOption baud;
  QCommandLineOption parity;
  QCommandLineOption data;
  QCommandLineOption stop;
  QCommandLineOption noReplyOk;
};

// Everything is checked before the port is touched (exit 2). Exit 0 when a
// reply came (or none came and --no-reply-ok is given), 1 otherwise.
int sendCommand(const QCommandLineParser& parser, const SendOptions& options, const QStringList& arguments,
                const QStringList& ports, bool asJson, const Engine& engine);

}  // namespace zelbrix::cli
