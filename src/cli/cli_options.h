// Every option of zelbrix-cli, once: what --help lists, in its order, and
// what each command's entry in the table names as its own.
#pragma once

#include <QCommandLineOption>
#include <QList>

namespace zelbrix::cli {

struct Options {
  Options();
  // In the order --help lists them.
  QList<QCommandLineOption> all() const;

  QCommandLineOption help;
  QCommandLineOption version;
  QCommandLineOption port;
  QCommandLineOption portsFrom;
  QCommandLineOption force;
  QCommandLineOption json;
  QCommandLineOption pdf;
  QCommandLineOption log;
  QCommandLineOption output;
  QCommandLineOption kind;
  QCommandLineOption from;
  QCommandLineOption to;
  QCommandLineOption recordDb;
  QCommandLineOption db;
  QCommandLineOption since;
  QCommandLineOption until;
  QCommandLineOption host;
  // send's
  QCommandLineOption key;
  QCommandLineOption bytes;
  QCommandLineOption waitMs;
  QCommandLineOption baud;
  QCommandLineOption parity;
  QCommandLineOption data;
  QCommandLineOption stop;
  QCommandLineOption noReplyOk;
  // library's
  QCommandLineOption param;
};

// An option as a command's entry names it.
using OptionOf = const QCommandLineOption Options::*;

// "--json", "--port": how messages name an option.
QString optionText(const QCommandLineOption& option);

}  // namespace zelbrix::cli
