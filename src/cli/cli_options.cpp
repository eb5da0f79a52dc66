#include "cli_options.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace zelbrix::cli {
namespace {

QString translated(const char* text) { return QCoreApplication::translate("zelbrix-cli", text); }

}  // namespace

Options::Options()
    : help({u"h"_s, u"help"_s}, translated(QT_TRANSLATE_NOOP("zelbrix-cli", "Shows this help."))),
      version({u"v"_s, u"version"_s}, translated(QT_TRANSLATE_NOOP("zelbrix-cli", "Shows the version."))),
      port({u"p"_s, u"port"_s},
           translated(QT_TRANSLATE_NOOP("zelbrix-cli", "A port to run on (may be given several times).")), u"PORT"_s),
      portsFrom(u"ports-from"_s,
                translated(QT_TRANSLATE_NOOP("zelbrix-cli", "Ports to run on, one per line ('#' starts a comment).")),
                u"FILE"_s),
      force(u"force"_s, translated(QT_TRANSLATE_NOOP("zelbrix-cli", "read: replace an existing OUTPUT."))),
      json(u"json"_s, translated(QT_TRANSLATE_NOOP(
                          "zelbrix-cli", "Prints JSON: one object per port as its run ends (doctor: per check)."))),
      pdf(u"pdf"_s,
          translated(QT_TRANSLATE_NOOP("zelbrix-cli", "info: writes the image's printable sheet into FILE (PDF).")),
          u"FILE"_s),
      log(u"log"_s,
          translated(QT_TRANSLATE_NOOP("zelbrix-cli",
                                       "program, verify, read: appends a record of every run as it ends to FILE "
                                       "(one JSON object per line).")),
          u"FILE"_s),
      output({u"o"_s, u"output"_s}, translated(QT_TRANSLATE_NOOP("zelbrix-cli", "build: the image file to write.")),
             u"IMAGE"_s),
      kind(u"kind"_s, translated(QT_TRANSLATE_NOOP("zelbrix-cli", "checksum: sum, xor, or or negsum.")), u"KIND"_s),
      from(u"from"_s, translated(QT_TRANSLATE_NOOP("zelbrix-cli", "checksum: the first byte it covers, from 1.")),
           u"N"_s),
      to(u"to"_s,
         translated(
             QT_TRANSLATE_NOOP("zelbrix-cli", "checksum: the last byte it covers (default: the last but a final CR).")),
         u"N"_s),
      recordDb(u"record-db"_s,
               translated(QT_TRANSLATE_NOOP(
                   "zelbrix-cli", "program, verify, read: ships every record to this PostgreSQL database too.")),
               u"URL"_s),
      db(u"db"_s, translated(QT_TRANSLATE_NOOP("zelbrix-cli", "report, records: the plant's PostgreSQL database.")),
         u"URL"_s),
      since(u"since"_s, translated(QT_TRANSLATE_NOOP("zelbrix-cli", "report: records from this day on (YYYY-MM-DD).")),
            u"DATE"_s),
      until(u"until"_s, translated(QT_TRANSLATE_NOOP("zelbrix-cli", "report: records up to this day (YYYY-MM-DD).")),
            u"DATE"_s),
      host(u"host"_s, translated(QT_TRANSLATE_NOOP("zelbrix-cli", "report: only this host's records.")), u"HOST"_s),
      key(u"key"_s, translated(QT_TRANSLATE_NOOP("zelbrix-cli", "send: the key (1 to 9) whose command is sent.")),
          u"N"_s),
      bytes(u"bytes"_s,
            translated(QT_TRANSLATE_NOOP("zelbrix-cli",
                                         "send: the bytes to send, in the forms of the key's command line (hexadecimal "
                                         "pairs, or text as \"PWR ON\\r\" or text:PWR ON\\r).")),
            u"FORM"_s),
      waitMs(u"wait-ms"_s,
             translated(
                 QT_TRANSLATE_NOOP("zelbrix-cli", "send: how long to wait for a reply (50 to 10000, default 1000).")),
             u"MS"_s),
      baud(u"baud"_s,
           translated(QT_TRANSLATE_NOOP("zelbrix-cli", "send: the bit rate (default: the image's, or 9600).")), u"B"_s),
      parity(u"parity"_s,
             translated(QT_TRANSLATE_NOOP("zelbrix-cli", "send: none, odd or even (default: the image's, or none).")),
             u"P"_s),
      data(u"data"_s,
           translated(QT_TRANSLATE_NOOP("zelbrix-cli", "send: 7 or 8 data bits (default: the image's, or 8).")),
           u"D"_s),
      stop(u"stop"_s,
           translated(QT_TRANSLATE_NOOP("zelbrix-cli", "send: 1 or 2 stop bits (default: the image's, or 1).")),
           u"S"_s),
      noReplyOk(u"no-reply-ok"_s,
                translated(QT_TRANSLATE_NOOP("zelbrix-cli", "send: exit 0 also when no reply came."))),
      param(u"param"_s,
            translated(QT_TRANSLATE_NOOP("zelbrix-cli", "library show: a parameter's value (a name, or a number).")),
            u"NAME=VALUE"_s) {}

QList<QCommandLineOption> Options::all() const {
  return {help, version, port,  portsFrom, force, json,  pdf,    log,  output, kind, from, to,       recordDb,
          db,   since,   until, host,      key,   bytes, waitMs, baud, parity, data, stop, noReplyOk, param};
}

QString optionText(const QCommandLineOption& option) { return u"--"_s + option.names().constLast(); }

}  // namespace zelbrix::cli
