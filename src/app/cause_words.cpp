#include "cause_words.h"

#include <QDir>
#include <QStringList>

#include "../image/image_report.h"
#include "../image/key_cells.h"
#include "../link/device_protocol.h"
#include "../link/line_settings.h"
#include "../link/run_report.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

QString pathFaultWords(PathFault fault) {
  switch (fault) {
    case PathFault::None: return {};
    case PathFault::NulCharacter: return CauseWords::tr("holds a NUL character, which no device path has");
    case PathFault::NotUtf8: return CauseWords::tr("holds bytes that are no UTF-8 text (read as U+FFFD)");
  }
  return {};
}

QString shortAnswerWords(std::size_t bytesReceived) {
  return CauseWords::tr("The device sent only %1 of %2 bytes.").arg(bytesReceived).arg(kImageSize);
}

QString verificationWords(const RunOutcome& outcome) {
  QStringList lines;
  if (outcome.bytesReceived < std::size_t(kImageSize)) lines << shortAnswerWords(outcome.bytesReceived);
  const std::size_t count = outcome.differences.size();
  if (count > std::size_t(kListedDifferences))
    lines << CauseWords::tr("%n bytes differ, the first %1:", nullptr, int(count)).arg(kListedDifferences);
  else if (count > 0)
    lines << CauseWords::tr("%n bytes differ:", nullptr, int(count));
  for (std::size_t i = 0; i < count && i < std::size_t(kListedDifferences); ++i) {
    const ByteDifference& d = outcome.differences[i];
    lines << CauseWords::tr("  offset %1 (%2): expected %3, found %4")
                 .arg(d.offset)
                 .arg(describeOffset(d.offset, Wording::Shown), hexByteText(d.expected), hexByteText(d.found));
  }
  return lines.join(u'\n');
}

}  // namespace

QString openFailureWords(const PortOpenFailure& failure) {
  switch (failure.kind) {
    case PortOpenFailure::Kind::None: return {};
    case PortOpenFailure::Kind::Other: return failure.systemText;
    case PortOpenFailure::Kind::NoSuchDevice:
      return failure.systemText + u'\n' +
             CauseWords::tr("There is no such device. Check that the adapter is plugged in, or point the port name at the "
                "right device (see the README).");
    case PortOpenFailure::Kind::PermissionDenied:
      return failure.systemText + u'\n' +
             CauseWords::tr("Permission denied. Give your user access to the device, for example: sudo usermod -aG dialout "
                "$USER, then log out and in again.");
    case PortOpenFailure::Kind::Busy:
      return failure.systemText + u'\n' +
             CauseWords::tr("The device is busy: another program (or another copy of this one) holds it.");
    case PortOpenFailure::Kind::HeldBy: {
      const PortLockHolder& holder = *failure.holder;
      const QString process = holder.program.isEmpty()
                                  ? QString::number(holder.pid)
                                  : u"%1 (%2)"_s.arg(holder.pid).arg(holder.program);
      return CauseWords::tr("the device is busy: process %1 holds it, lock file %2").arg(process, holder.lockFile) + u'\n' +
             CauseWords::tr("Close that program, or wait for its run to end, and try again.");
    }
    case PortOpenFailure::Kind::NotSerial:
      return failure.systemText + u'\n' + CauseWords::tr("The device could not be set up as a serial port.");
  }
  return failure.systemText;
}

QString entryProblemWords(const EntryProblem& problem) {
  switch (problem.kind) {
    case EntryProblem::Kind::None: return {};
    case EntryProblem::Kind::BadPath:
      return CauseWords::tr("the [Ports] entry %1 in %2 %3").arg(problem.portName, problem.file, pathFaultWords(problem.fault));
    case EntryProblem::Kind::SplitAtCommas:
      return CauseWords::tr("the [Ports] entry %1 in %2 is split at its commas and cannot be read back exactly as written; "
                "put the whole path in double quotes: %1=\"...\"")
          .arg(problem.portName, problem.file);
    case EntryProblem::Kind::NotAPath:
      return CauseWords::tr("the [Ports] entry %1 in %2 is not a device path").arg(problem.portName, problem.file);
  }
  return {};
}

QString storeFailureWords(const StoreFailure& failure) {
  switch (failure.kind) {
    case StoreFailure::Kind::None: return {};
    case StoreFailure::Kind::NotWritable: return CauseWords::tr("%1 cannot be written").arg(failure.file);
    case StoreFailure::Kind::AccessError: return CauseWords::tr("%1: the settings store cannot be written").arg(failure.file);
    case StoreFailure::Kind::FormatError: return CauseWords::tr("%1: the settings store is damaged").arg(failure.file);
    case StoreFailure::Kind::Rewritten:
      return CauseWords::tr("%1 was damaged: it has been rewritten, and the lines that could not be read are gone. Check "
                "its [Ports] entries.")
          .arg(failure.file);
  }
  return {};
}

QString portProblemWords(const PortProblem& problem) {
  switch (problem.kind) {
    case PortProblem::Kind::None: return {};
    case PortProblem::Kind::BadPath: return CauseWords::tr("'%1' %2").arg(shown(problem.given), pathFaultWords(problem.fault));
    case PortProblem::Kind::BadEntry: return CauseWords::tr("%1: %2").arg(problem.given, entryProblemWords(problem.entry));
    case PortProblem::Kind::NotAPort:
      return CauseWords::tr("'%1' is neither a port name (COM1 to COM%2) nor a device path (a path contains '/')")
          .arg(shown(problem.given))
          .arg(kPortCount);
    case PortProblem::Kind::LeadsNowhere: return CauseWords::tr("%1 leads to no device").arg(shown(problem.given));
    case PortProblem::Kind::GivenTwice: return CauseWords::tr("port %1 is given twice").arg(shown(problem.given));
    case PortProblem::Kind::SamePort:
      return CauseWords::tr("%1 and %2 are the same port (%3)").arg(shown(problem.other), shown(problem.given), problem.device);
  }
  return {};
}

QString outcomeWords(const RunOutcome& outcome) {
  switch (outcome.end) {
    case RunOutcome::HandshakeUnanswered:
      if (outcome.wrongReply)
        return CauseWords::tr("the device answered the handshake with %1, not %2")
            .arg(ByteToHex(*outcome.wrongReply), ByteToHex(AckByte));
      return CauseWords::tr("the device did not answer the handshake");
    case RunOutcome::NoAcknowledgement:
      if (outcome.wrongReply)
        return CauseWords::tr("the device answered write frame %1 of %2 with %3, not %4")
            .arg(outcome.frame)
            .arg(kFrameCount)
            .arg(ByteToHex(*outcome.wrongReply), ByteToHex(AckByte));
      return CauseWords::tr("the device did not acknowledge write frame %1 of %2").arg(outcome.frame).arg(kFrameCount);
    case RunOutcome::ShortAnswer:
      return CauseWords::tr("the device sent only %1 of %2 bytes of its flash").arg(outcome.bytesReceived).arg(kImageSize);
    default: return verificationWords(outcome);
  }
}

QString runCauseWords(const RunCause& cause) {
  switch (cause.kind) {
    case RunCause::Kind::None: return {};
    case RunCause::Kind::PortNotOpened: {
      // One line on a tile: the system's words, then what to do.
      const QString words = openFailureWords(cause.open);
      const qsizetype at = words.indexOf(u'\n');
      return at < 0 ? words : CauseWords::tr("%1. %2").arg(words.left(at), words.mid(at + 1));
    }
    case RunCause::Kind::DeviceVanished:
      switch (cause.phase) {
        case RunPhase::Starting: return CauseWords::tr("the device vanished before the run began");
        case RunPhase::Writing: return CauseWords::tr("the device vanished at write frame %1 of %2").arg(cause.step).arg(kFrameCount);
        case RunPhase::Verifying:
          return CauseWords::tr("the device vanished during the verification, at tick %1 of %2").arg(cause.step).arg(kAnswerTick);
        case RunPhase::Reading:
          return CauseWords::tr("the device vanished during the read, at tick %1 of %2").arg(cause.step).arg(kAnswerTick);
      }
      return {};
    case RunCause::Kind::DeviceAnswers: return outcomeWords(cause.outcome);
    case RunCause::Kind::PortHeldByEditor:
      return CauseWords::tr("The device is busy: the editor holds it open (%1). Pick another port in the editor to use this "
                "one here.")
          .arg(cause.device);
    case RunCause::Kind::NoThread: return CauseWords::tr("could not start a thread for this port");
  }
  return {};
}

QString tryCauseWords(const TryCause& cause) {
  switch (cause.kind) {
    case TryCause::Kind::None: return {};
    case TryCause::Kind::PortProblem: return portProblemWords(cause.port);
    case TryCause::Kind::ProgrammingPort:
      return CauseWords::tr("The editor holds %1 open as its programming port: its device is the keypad, not the equipment. "
                "Pick the port the equipment is on.")
          .arg(cause.device);
    case TryCause::Kind::PortNotOpened: return CauseWords::tr("it could not be opened: %1").arg(openFailureWords(cause.open));
    case TryCause::Kind::VanishedWhileSending:
      return CauseWords::tr("the device vanished while the command was sent (at byte %1 of %2)").arg(cause.at).arg(cause.of);
    case TryCause::Kind::VanishedWhileAwaited: return CauseWords::tr("the device vanished while the reply was awaited");
    case TryCause::Kind::VanishedDuringReply:
      return CauseWords::tr("the device vanished during the reply (%n bytes had come)", nullptr, int(cause.at));
    case TryCause::Kind::NoReply: return CauseWords::tr("no reply within %1 ms").arg(cause.waitMs);
  }
  return {};
}

QString recordWriteWords(const RecordWriteFailure& failure) {
  switch (failure.kind) {
    case RecordWriteFailure::Kind::None: return {};
    case RecordWriteFailure::Kind::System: return failure.systemText;
    case RecordWriteFailure::Kind::NotRegular: return CauseWords::tr("not a regular file");
    case RecordWriteFailure::Kind::Short:
      return CauseWords::tr("only %1 of the line's %2 bytes were written (is the disk full?)").arg(failure.written).arg(failure.size);
  }
  return {};
}

QString unwrittenWords(const QString& path, const RecordWriteFailure& failure) {
  if (failure.kind == RecordWriteFailure::Kind::None) return {};
  return CauseWords::tr("%1: %2").arg(QDir::toNativeSeparators(path), recordWriteWords(failure));
}

QString urlProblemWords(const UrlProblem& problem) {
  switch (problem.kind) {
    case UrlProblem::Kind::None: return {};
    case UrlProblem::Kind::NotPostgresql: return CauseWords::tr("the database must be given as postgresql://user@host:port/dbname");
    case UrlProblem::Kind::NotAUrl: return CauseWords::tr("the database URL is not a valid URL");
    case UrlProblem::Kind::Password:
      return CauseWords::tr("the database URL holds a password: take it out, and put the password in ~/.pgpass or PGPASSWORD");
    case UrlProblem::Kind::NoDatabase:
      return CauseWords::tr("the database URL names no database (postgresql://user@host:port/dbname)");
    case UrlProblem::Kind::Fragment: return CauseWords::tr("the database URL has a fragment (#...)");
    case UrlProblem::Kind::SslMode:
      return CauseWords::tr("sslmode must be one of %1, not '%2'").arg(kSslModes.join(u", "_s), problem.value);
    case UrlProblem::Kind::HostNotSocket: return CauseWords::tr("the URL's host= must be a socket's folder (starting with /)");
    case UrlProblem::Kind::UnknownParameter:
      return CauseWords::tr("the database URL has an unknown parameter '%1' (known: sslmode, host)").arg(problem.value);
  }
  return {};
}

QString databaseFailureWords(const DatabaseFailure& failure) {
  switch (failure.kind) {
    case DatabaseFailure::Kind::None: return {};
    case DatabaseFailure::Kind::Server: return CauseWords::tr("%1: %2").arg(failure.url, failure.systemText);
    case DatabaseFailure::Kind::Interrupted: return CauseWords::tr("%1: given up: the program is ending").arg(failure.url);
    case DatabaseFailure::Kind::NoAnswer:
      return CauseWords::tr("%1: no answer within %2 s").arg(failure.url).arg(failure.seconds);
    case DatabaseFailure::Kind::NoDriver:
      return CauseWords::tr(
          "the PostgreSQL driver of Qt SQL (QPSQL) is not installed; on Debian: apt install libqt6sql6-psql");
    case DatabaseFailure::Kind::OtherVersion:
      return CauseWords::tr("%1: the database's records have schema version %2; this program uses version %3")
          .arg(failure.url)
          .arg(failure.version)
          .arg(kRecordSchemaVersion);
    case DatabaseFailure::Kind::ForeignTable:
      return CauseWords::tr(
                 "%1: it has a table production_records that this program did not make (no production_records_schema)")
          .arg(failure.url);
    case DatabaseFailure::Kind::NoTable:
      return CauseWords::tr(
                 "%1: it has no production records table yet: make it with zelbrix-cli records init-db --db %1")
          .arg(failure.url);
    case DatabaseFailure::Kind::File:
      return CauseWords::tr("%1: %2").arg(QDir::toNativeSeparators(failure.path), failure.systemText);
  }
  return {};
}

QString stationRefusalWords(const StationRefusal& refusal) {
  switch (refusal.kind) {
    case StationRefusal::Kind::None: return {};
    case StationRefusal::Kind::SlotsRunning: return CauseWords::tr("The slots cannot be changed while slots are running.");
    case StationRefusal::Kind::Port: return portProblemWords(refusal.port);
    case StationRefusal::Kind::SlotsNotStored:
      return CauseWords::tr("The slots could not be stored: %1").arg(storeFailureWords(refusal.store));
    case StationRefusal::Kind::RecordFile:
      return CauseWords::tr("%1: the record file cannot be written: %2")
          .arg(QDir::toNativeSeparators(refusal.file), recordWriteWords(refusal.record));
    case StationRefusal::Kind::RecordFileNotStored:
      return CauseWords::tr("The record file setting could not be stored: %1").arg(storeFailureWords(refusal.store));
    case StationRefusal::Kind::Database: return urlProblemWords(refusal.url);
    case StationRefusal::Kind::DatabaseNotStored: return storeFailureWords(refusal.store);
  }
  return {};
}

QString lineSettingsShown(const LineSettings& s) {
  const QString parity = s.parity == LineParity::Even  ? CauseWords::tr("even parity")
                         : s.parity == LineParity::Odd ? CauseWords::tr("odd parity")
                                                       : CauseWords::tr("no parity");
  return CauseWords::tr("%1 bit/s, %2 data bits, %3, %n stop bits", nullptr, s.stopBits).arg(s.bitRate).arg(s.dataBits).arg(parity);
}

}  // namespace zelbrix
