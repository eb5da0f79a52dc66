#include "run_report.h"

#include <QJsonArray>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "../image/key_cells.h"
#include "device_protocol.h"

using namespace Qt::StringLiterals;

namespace zelbrix {

namespace {

QString shortAnswerText(std::size_t bytesReceived) {
  return u"The device sent only %1 of %2 bytes."_s.arg(bytesReceived).arg(kImageSize);
}

// The first differences, as many as a report lists.
QStringList listedDifferences(const std::vector<ByteDifference>& differences) {
  QStringList listed;
  for (std::size_t i = 0; i < differences.size() && i < std::size_t(kListedDifferences); ++i) {
    const ByteDifference& d = differences[i];
    listed << u"offset %1 (%2): expected %3, found %4"_s.arg(d.offset)
                  .arg(describeOffset(d.offset), hexByteText(d.expected), hexByteText(d.found));
  }
  return listed;
}

}  // namespace

QString verificationDetail(const RunOutcome& outcome) {
  QStringList lines;
  if (outcome.bytesReceived < std::size_t(kImageSize)) lines << shortAnswerText(outcome.bytesReceived);
  const std::size_t count = outcome.differences.size();
  if (count == 1)
    lines << u"1 byte differs:"_s;
  else if (count > 1)
    lines << u"%1 bytes differ%2:"_s.arg(count).arg(count > std::size_t(kListedDifferences)
                                                        ? u", the first %1"_s.arg(kListedDifferences)
                                                        : QString());
  for (const QString& difference : listedDifferences(outcome.differences)) lines << u"  "_s + difference;
  return lines.join(u'\n');
}

QString verificationLine(std::size_t bytesReceived, const std::vector<ByteDifference>& differences) {
  QStringList parts;
  if (bytesReceived < std::size_t(kImageSize)) parts << shortAnswerText(bytesReceived);
  const std::size_t count = differences.size();
  if (count > 0) {
    QString text = (count == 1 ? u"1 byte differs: "_s : u"%1 bytes differ: "_s.arg(count)) +
                   listedDifferences(differences).join(u"; "_s);
    if (count > std::size_t(kListedDifferences)) text += u"; and %1 more"_s.arg(count - kListedDifferences);
    parts << text;
  }
  return parts.join(u' ');
}

QString failureSummary(const RunOutcome& outcome) {
  switch (outcome.end) {
    case RunOutcome::HandshakeUnanswered:
      if (outcome.wrongReply)
        return u"the device answered the handshake with %1, not %2"_s.arg(ByteToHex(*outcome.wrongReply),
                                                                            ByteToHex(AckByte));
      return u"the device did not answer the handshake"_s;
    case RunOutcome::NoAcknowledgement:
      if (outcome.wrongReply)
        return u"the device answered write frame %1 of %2 with %3, not %4"_s.arg(outcome.frame)
            .arg(kFrameCount)
            .arg(ByteToHex(*outcome.wrongReply), ByteToHex(AckByte));
      return u"the device did not acknowledge write frame %1 of %2"_s.arg(outcome.frame).arg(kFrameCount);
    case RunOutcome::ShortAnswer:
      return u"the device sent only %1 of %2 bytes of its flash"_s.arg(outcome.bytesReceived).arg(kImageSize);
    default: return {};
  }
}

QString runCauseText(const RunCause& cause) {
  switch (cause.kind) {
    case RunCause::Kind::None: return {};
    case RunCause::Kind::PortNotOpened: return cause.open.english().replace(u'\n', u". "_s);
    case RunCause::Kind::DeviceVanished:
      switch (cause.phase) {
        case RunPhase::Starting: return u"the device vanished before the run began"_s;
        case RunPhase::Writing:
          return u"the device vanished at write frame %1 of %2"_s.arg(cause.step).arg(kFrameCount);
        case RunPhase::Verifying:
          return u"the device vanished during the verification, at tick %1 of %2"_s.arg(cause.step).arg(kAnswerTick);
        case RunPhase::Reading:
          return u"the device vanished during the read, at tick %1 of %2"_s.arg(cause.step).arg(kAnswerTick);
      }
      return {};
    case RunCause::Kind::DeviceAnswers: {
      const QString summary = failureSummary(cause.outcome);
      return summary.isEmpty() ? verificationDetail(cause.outcome) : summary;
    }
    case RunCause::Kind::PortHeldByEditor:
      return u"The device is busy: the editor holds it open (%1). Pick another port in the editor to "
             u"use this one here."_s.arg(cause.device);
    case RunCause::Kind::NoThread: return u"could not start a thread for this port"_s;
  }
  return {};
}

QJsonObject reportJson(const PortRunReport& report) {
  QJsonArray first;
  for (std::size_t i = 0; i < report.differences.size() && i < std::size_t(kListedDifferences); ++i)
    first.append(differenceJson(report.differences[i]));
  QJsonObject json{
      {u"port"_s, report.port},
      {u"device"_s, report.devicePath},
      {u"command"_s, commandName(report.command)},
      {u"result"_s, resultName(report.result)},
      {u"seconds"_s, std::round(report.seconds * 1000) / 1000},
      {u"bytes_received"_s, qint64(report.bytesReceived)},
      {u"differences"_s, qint64(report.differences.size())},
      {u"first_differences"_s, first},
      {u"message"_s, report.message},
  };
  if (report.command == RunCommand::Read) json.insert(u"output"_s, report.output);
  if (report.command == RunCommand::Program && report.maxFrameGapMs > 0)
    json.insert(u"frame_gap_ms"_s, QJsonObject{{u"min"_s, std::round(report.minFrameGapMs * 100) / 100},
                                               {u"max"_s, std::round(report.maxFrameGapMs * 100) / 100}});
  // How near the device's acknowledgements came to their limit: the slowest,
  // and how many missed the read window but came before the next frame was due.
  if (report.slowestAckMs > 0) {
    json.insert(u"slowest_ack_ms"_s, std::round(report.slowestAckMs * 100) / 100);
    json.insert(u"late_acks"_s, report.lateAcks);
  }
  return json;
}

double secondsLeft(RunCommand command, RunPhase phase, int done) {
  const double readBack = kAnswerTick * kReadTickMs / 1000.0;
  const double writing = kProgressMax * kWriteTickMs / 1000.0;
  const double ticksLeft = std::max(0, kProgressMax - done);
  switch (phase) {
    case RunPhase::Starting:
      return (command == RunCommand::Program ? writing : 0) + readBack + kPauseAfterHandshakeMs / 1000.0;
    case RunPhase::Writing: return ticksLeft * kWriteTickMs / 1000.0 + readBack;
    case RunPhase::Verifying:
    case RunPhase::Reading: return ticksLeft * kReadTickMs / 1000.0;
  }
  return 0;
}

}  // namespace zelbrix
