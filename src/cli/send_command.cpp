#include "send_command.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QJsonValue>

#include "cli_common.h"
#include "command_table.h"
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
  QString text = QCoreApplication::translate("zelbrix-cli", "port:     %1\n")
                     .arg(portAndDevice(r.request.port, r.request.devicePath));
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

namespace {

// The bytes given with --bytes, at 9600 bit/s 8N1 unless set.
std::optional<int> bytesRequest(const Invocation& in, TryRequest& request) {
  if (!in.arguments.isEmpty())
    return usageError(QCoreApplication::translate("zelbrix-cli", "send --bytes takes no IMAGE"));
  if (in.isSet(&Options::key))
    return usageError(QCoreApplication::translate("zelbrix-cli", "--key is not used with --bytes"));
  const CommandParse parsed = parseCommand(in.value(&Options::bytes), CommandView::Hex);
  if (!parsed.ok())
    return usageError(QCoreApplication::translate("zelbrix-cli", "--bytes: %1").arg(parsed.error->message()));
  if (parsed.bytes.empty())
    return usageError(QCoreApplication::translate("zelbrix-cli", "--bytes gives no bytes to send"));
  request.bytes = parsed.bytes;
  request.settings.bitRate = 9600;
  return std::nullopt;
}

// A key's command at the image's settings; `infrared` when the keypad
// sends it as infrared.
std::optional<int> keyRequest(const Invocation& in, TryRequest& request, bool* infrared) {
  if (auto bad = in.expect(1, QCoreApplication::translate("zelbrix-cli", "one IMAGE, or --bytes FORM"))) return *bad;
  if (!in.isSet(&Options::key))
    return usageError(QCoreApplication::translate("zelbrix-cli", "send IMAGE needs --key N (1 to 9)"));
  QString error;
  const auto key = intValue(in.parser, in.options.key, 1, kKeyCount, &error);
  if (!key) return usageError(error);
  const QString& path = in.arguments[0];
  FlashImage image;
  if (!readWholeImageFile(path, image, &error)) return imageFileError(path, error);
  request.key = *key - 1;
  request.bytes = keypadBytes(image, *request.key);
  if (request.bytes.empty())
    return fileError(path,
                     QCoreApplication::translate("zelbrix-cli", "K%1 sends no bytes (its command is empty)").arg(*key));
  const ImageLineSettings fromImage = imageLineSettings(image);
  if (!fromImage.bitRateKnown && !in.isSet(&Options::baud))
    return fileError(path,
                     QCoreApplication::translate("zelbrix-cli", "its bit rate code matches no rate; give --baud"));
  if (!fromImage.parityKnown && !in.isSet(&Options::parity))
    return fileError(path,
                     QCoreApplication::translate("zelbrix-cli", "its parity code matches no parity; give --parity"));
  request.settings = fromImage.settings;
  *infrared = image.flag(FlagInfrared);
  return std::nullopt;
}

// --baud, --parity, --data, --stop and --wait-ms over what the request holds.
std::optional<int> lineOptions(const Invocation& in, TryRequest& request) {
  QString error;
  if (in.isSet(&Options::baud)) {
    bool ok = false;
    const int rate = in.value(&Options::baud).toInt(&ok);
    if (!ok || !isLineBitRate(rate))
      return usageError(QCoreApplication::translate("zelbrix-cli", "--baud takes %1, not '%2'")
                            .arg(lineBitRatesText(), shown(in.value(&Options::baud))));
    request.settings.bitRate = rate;
  }
  if (in.isSet(&Options::parity)) {
    const auto parity = parityNamed(in.value(&Options::parity));
    if (!parity)
      return usageError(QCoreApplication::translate("zelbrix-cli", "--parity takes none, odd or even, not '%1'")
                            .arg(shown(in.value(&Options::parity))));
    request.settings.parity = *parity;
  }
  const struct {
    OptionOf option;
    int low;
    int high;
    int* value;
  } numbers[] = {{&Options::data, 7, 8, &request.settings.dataBits},
                 {&Options::stop, 1, 2, &request.settings.stopBits},
                 {&Options::waitMs, kTryWaitMinMs, kTryWaitMaxMs, &request.waitMs}};
  for (const auto& n : numbers) {
    if (!in.isSet(n.option)) continue;
    const auto value = intValue(in.parser, in.options.*n.option, n.low, n.high, &error);
    if (!value) return usageError(error);
    *n.value = *value;
  }
  return std::nullopt;
}

// What a try tells before it is sent.
void notes(const Invocation& in, const TryRequest& request, bool infrared) {
  if (infrared)
    say(in.engine.err, QCoreApplication::translate(
                           "zelbrix-cli",
                           "zelbrix-cli: note: the keypad sends K%1's command as infrared; this try sends the same "
                           "bytes as serial data.\n")
                           .arg(*request.key + 1));
  if (!isKeypadBitRate(request.settings.bitRate))
    say(in.engine.err, QCoreApplication::translate("zelbrix-cli",
                                                   "zelbrix-cli: note: the keypad cannot send at %1 bit/s; this try "
                                                   "can.\n")
                           .arg(request.settings.bitRate));
}

}  // namespace

int runSend(const Invocation& in) {
  int status = kExitOk;
  const auto ports = in.givenPorts(&status);
  if (!ports) return status;
  if (ports->size() != 1) return usageError(QCoreApplication::translate("zelbrix-cli", "send takes one --port"));
  TryRequest request;
  bool infrared = false;
  if (auto bad = in.isSet(&Options::bytes) ? bytesRequest(in, request) : keyRequest(in, request, &infrared))
    return *bad;
  if (auto bad = lineOptions(in, request)) return *bad;
  PortChoiceStore store;
  QString error;
  const auto resolved = resolveGivenPorts(*ports, store, &error);
  if (!resolved) return usageError(error);
  request.port = resolved->front().port;
  request.devicePath = resolved->front().devicePath;

  notes(in, request, infrared);
  const std::unique_ptr<SerialPort> port = in.engine.makePort ? in.engine.makePort() : std::make_unique<QtSerialPort>();
  const TryReport report = runTry(*port, request);
  if (in.isSet(&Options::json))
    say(in.engine.out, json(tryJson(report), QJsonDocument::Compact) + u'\n');
  else if (report.result == TryResult::PortUnavailable)
    say(in.engine.err, u"zelbrix-cli: %1: %2\n"_s.arg(portAndDevice(request.port, request.devicePath), report.message));
  else
    say(in.engine.out, tryText(report));
  switch (report.result) {
    case TryResult::Ok: return kExitOk;
    case TryResult::NoReply: return in.isSet(&Options::noReplyOk) ? kExitOk : kExitFailed;
    case TryResult::PortUnavailable: return kExitFailed;
  }
  return kExitFailed;
}

}  // namespace zelbrix::cli
