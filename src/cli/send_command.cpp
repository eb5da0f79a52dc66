#include "send_command.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QJsonValue>

#include "cli_common.h"
#include "console.h"
#include "files/image_file.h"
#include "image/command_text.h"
#include "link/equipment_try.h"
#include "link/line_settings.h"
#include "link/port_choice.h"
#include "link/port_names.h"
#include "link/qt_serial_port.h"

using namespace Qt::StringLiterals;

namespace zelbrix::cli {
namespace {

// An integer option within a range; a message for usageError when it is not.
std::optional<int> intValue(const QCommandLineParser& parser, const QCommandLineOption& option, int low, int high,
                            QString* error) {
  bool ok = false;
  const int value = parser.value(option).toInt(&ok);
  if (ok && value >= low && value <= high) return value;
  *error = QCoreApplication::translate("zelbrix-cli", "--%1 takes a number from %2 to %3, not '%4'")
               .arg(option.names().constLast())
               .arg(low)
               .arg(high)
               .arg(shown(parser.value(option)));
  return std::nullopt;
}

QJsonObject settingsJson(const LineSettings& s) {
  return {
      {u"baud"_s, s.bitRate}, {u"parity"_s, parityName(s.parity)}, {u"data"_s, s.dataBits}, {u"stop"_s, s.stopBits}};
}

QJsonObject tryJson(const TryReport& r) {
  QJsonObject json{
      {u"port"_s, r.request.port},
      {u"device"_s, r.request.devicePath},
      {u"settings"_s, settingsJson(r.request.settings)},
      {u"sent_hex"_s, commandHex(r.request.bytes)},
      {u"reply_hex"_s, commandHex(r.reply)},
      {u"reply_text"_s, commandEscaped(r.reply)},
      {u"first_byte_ms"_s, r.firstByteMs ? QJsonValue(double(*r.firstByteMs)) : QJsonValue(QJsonValue::Null)},
      {u"result"_s, tryResultName(r.result)},
      {u"message"_s, r.message},
  };
  if (r.request.key) json.insert(u"key"_s, *r.request.key + 1);
  return json;
}

QString bytesWord(std::size_t n) {
  return n == 1 ? QCoreApplication::translate("zelbrix-cli", "1 byte")
                : QCoreApplication::translate("zelbrix-cli", "%1 bytes").arg(n);
}

QString tryText(const TryReport& r) {
  const QString indent(10, u' ');
  QString text = QCoreApplication::translate("zelbrix-cli", "port:     %1 (%2)\n")
                     .arg(shown(r.request.port), r.request.devicePath);
  text += QCoreApplication::translate("zelbrix-cli", "settings: %1\n").arg(lineSettingsWords(r.request.settings));
  text += QCoreApplication::translate("zelbrix-cli", "sent:     %1: %2\n")
              .arg(bytesWord(r.request.bytes.size()), commandHex(r.request.bytes));
  text += indent + commandEscaped(r.request.bytes) + u'\n';
  if (!r.firstByteMs)
    return text + QCoreApplication::translate("zelbrix-cli", "reply:    none within %1 ms\n").arg(r.request.waitMs);
  text += QCoreApplication::translate("zelbrix-cli", "reply:    %1, the first %2 ms after sending\n")
              .arg(bytesWord(r.reply.size()))
              .arg(*r.firstByteMs);
  text += indent + commandHex(r.reply) + u'\n';
  text += indent + commandEscaped(r.reply) + u'\n';
  if (r.replyCut)
    text +=
        indent +
        QCoreApplication::translate("zelbrix-cli", "(more bytes followed; the first %1 are shown)\n").arg(kTryReplyMax);
  return text;
}

}  // namespace

SendOptions::SendOptions()
    : key(u"key"_s, QCoreApplication::translate("zelbrix-cli", "send: the key (1 to 9) whose command is sent."),
          u"N"_s),
      bytes(u"bytes"_s,
            QCoreApplication::translate(
                "zelbrix-cli",
                "send: the bytes to send, in the forms of the key's command line (hexadecimal pairs, or text "
                "as \"PWR ON\\r\" or text:PWR ON\\r)."),
            u"FORM"_s),
      waitMs(
          u"wait-ms"_s,
          QCoreApplication::translate("zelbrix-cli", "send: how long to wait for a reply (50 to 10000, default 1000)."),
          u"MS"_s),
      baud(u"baud"_s, QCoreApplication::translate("zelbrix-cli", "send: the bit rate (default: the image's, or 9600)."),
           u"B"_s),
      parity(u"parity"_s,
             QCoreApplication::translate("zelbrix-cli", "send: none, odd or even (default: the image's, or none)."),
             u"P"_s),
      data(u"data"_s,
           QCoreApplication::translate("zelbrix-cli", "send: 7 or 8 data bits (default: the image's, or 8)."), u"D"_s),
      stop(u"stop"_s,
           QCoreApplication::translate("zelbrix-cli", "send: 1 or 2 stop bits (default: the image's, or 1)."), u"S"_s),
      noReplyOk(u"no-reply-ok"_s, QCoreApplication::translate("zelbrix-cli", "send: exit 0 also when no reply came.")) {
}

QList<QCommandLineOption> SendOptions::all() const { return {key, bytes, waitMs, baud, parity, data, stop, noReplyOk}; }

QString SendOptions::firstGiven(const QCommandLineParser& parser) const {
  for (const QCommandLineOption& option : all())
    if (parser.isSet(option)) return u"--"_s + option.names().constLast();
  return {};
}

int sendCommand(const QCommandLineParser& parser, const SendOptions& o, const QStringList& arguments,
                const QStringList& ports, bool asJson, const Engine& engine) {
  if (ports.size() != 1) return usageError(QCoreApplication::translate("zelbrix-cli", "send takes one --port"));
  QString error;
  TryRequest request;
  bool infrared = false;
  if (parser.isSet(o.bytes)) {
    if (!arguments.isEmpty())
      return usageError(QCoreApplication::translate("zelbrix-cli", "send --bytes takes no IMAGE"));
    if (parser.isSet(o.key))
      return usageError(QCoreApplication::translate("zelbrix-cli", "--key is not used with --bytes"));
    const CommandParse parsed = parseCommand(parser.value(o.bytes), CommandView::Hex);
    if (!parsed.ok())
      return usageError(
          QCoreApplication::translate("zelbrix-cli", "--bytes: %1")
              .arg(parsed.error->message()));
    if (parsed.bytes.empty())
      return usageError(QCoreApplication::translate("zelbrix-cli", "--bytes gives no bytes to send"));
    request.bytes = parsed.bytes;
    request.settings.bitRate = 9600;
  } else {
    if (arguments.size() != 1)
      return usageError(QCoreApplication::translate("zelbrix-cli", "send takes one IMAGE, or --bytes FORM"));
    if (!parser.isSet(o.key))
      return usageError(QCoreApplication::translate("zelbrix-cli", "send IMAGE needs --key N (1 to 9)"));
    const auto key = intValue(parser, o.key, 1, kKeyCount, &error);
    if (!key) return usageError(error);
    FlashImage image;
    if (!readWholeImageFile(arguments[0], image, &error)) return fileError(arguments[0], error);
    request.key = *key - 1;
    request.bytes = keypadBytes(image, *request.key);
    if (request.bytes.empty())
      return fileError(
          arguments[0],
          QCoreApplication::translate("zelbrix-cli", "K%1 sends no bytes (its command is empty)").arg(*key));
    const ImageLineSettings fromImage = imageLineSettings(image);
    if (!fromImage.bitRateKnown && !parser.isSet(o.baud))
      return fileError(arguments[0],
                       QCoreApplication::translate("zelbrix-cli", "its bit rate code matches no rate; give --baud"));
    if (!fromImage.parityKnown && !parser.isSet(o.parity))
      return fileError(arguments[0],
                       QCoreApplication::translate("zelbrix-cli", "its parity code matches no parity; give --parity"));
    request.settings = fromImage.settings;
    infrared = image.flag(FlagInfrared);
  }

  if (parser.isSet(o.baud)) {
    bool ok = false;
    const int rate = parser.value(o.baud).toInt(&ok);
    if (!ok || !isKeypadBitRate(rate))
      return usageError(QCoreApplication::translate(
                            "zelbrix-cli",
                            "--baud takes a rate the keypad sends at (2400, 4800, 9600, 19200, 38400, 57600 or "
                            "115200), not '%1'")
                            .arg(shown(parser.value(o.baud))));
    request.settings.bitRate = rate;
  }
  if (parser.isSet(o.parity)) {
    const auto parity = parityNamed(parser.value(o.parity));
    if (!parity)
      return usageError(QCoreApplication::translate("zelbrix-cli", "--parity takes none, odd or even, not '%1'")
                            .arg(shown(parser.value(o.parity))));
    request.settings.parity = *parity;
  }
  if (parser.isSet(o.data)) {
    const auto bits = intValue(parser, o.data, 7, 8, &error);
    if (!bits) return usageError(error);
    request.settings.dataBits = *bits;
  }
  if (parser.isSet(o.stop)) {
    const auto bits = intValue(parser, o.stop, 1, 2, &error);
    if (!bits) return usageError(error);
    request.settings.stopBits = *bits;
  }
  if (parser.isSet(o.waitMs)) {
    const auto wait = intValue(parser, o.waitMs, kTryWaitMinMs, kTryWaitMaxMs, &error);
    if (!wait) return usageError(error);
    request.waitMs = *wait;
  }
  PortChoiceStore store;
  const auto resolved = resolvePorts(ports, store, &error);
  if (!resolved) return usageError(error);
  request.port = resolved->front().port;
  request.devicePath = resolved->front().devicePath;

  if (infrared)
    say(engine.err, QCoreApplication::translate(
                        "zelbrix-cli",
                        "zelbrix-cli: note: the keypad sends K%1's command as infrared; this try sends the same "
                        "bytes as serial data.\n")
                        .arg(*request.key + 1));
  const std::unique_ptr<SerialPort> port = engine.makePort ? engine.makePort() : std::make_unique<QtSerialPort>();
  const TryReport report = runTry(*port, request);
  if (asJson)
    say(engine.out, json(tryJson(report), QJsonDocument::Compact) + u'\n');
  else if (report.result == TryResult::PortUnavailable)
    say(engine.err, u"zelbrix-cli: %1 (%2): %3\n"_s.arg(shown(request.port), request.devicePath, report.message));
  else
    say(engine.out, tryText(report));
  switch (report.result) {
    case TryResult::Ok: return kExitOk;
    case TryResult::NoReply: return parser.isSet(o.noReplyOk) ? kExitOk : kExitFailed;
    case TryResult::PortUnavailable: return kExitFailed;
  }
  return kExitFailed;
}

}  // namespace zelbrix::cli
