#include "run_display.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <algorithm>

#include "cli_common.h"
#include "console.h"
#include "link/run_report.h"

using namespace Qt::StringLiterals;

namespace zelbrix::cli {
namespace {

constexpr int kBarWidth = 20;
constexpr int kLeastBarWidth = 8;
// The progress tail but its bar: "writing    37/128 " and " 24.1 s left".
constexpr qsizetype kTailWidthWithoutBar = 9 + 1 + 7 + 1 + 5 + 7;
constexpr qsizetype kLeastHeadWidth = 12;
constexpr int kRedrawMs = 100;

QString seconds(double s) { return QString::number(s, 'f', 1); }

QString okText(const PortRunReport& report) {
  switch (report.command) {
    case RunCommand::Program:
      return QCoreApplication::translate("zelbrix-cli", "programmed and verified in %1 s").arg(seconds(report.seconds));
    case RunCommand::Verify:
      return QCoreApplication::translate("zelbrix-cli", "the flash matches the image (%1 s)")
          .arg(seconds(report.seconds));
    case RunCommand::Read:
      return QCoreApplication::translate("zelbrix-cli", "flash read into %1 in %2 s")
          .arg(report.output, seconds(report.seconds));
  }
  return {};
}

// The text cut to `width` characters in its middle, keeping more of its
// end: what tells two stable device names apart is their end
// ("/dev/serial/...UART_A1B2C3-if00-port0").
QString shortened(const QString& text, qsizetype width) {
  if (text.size() <= width) return text;
  if (width < 5) return text.left(std::max<qsizetype>(0, width));
  const qsizetype kept = width - 3;
  return text.left(kept / 3) + u"..."_s + text.right(kept - kept / 3);
}

QString indented(const QString& text) {
  QStringList lines = text.split(u'\n');
  for (QString& line : lines) line = u"    "_s + line.trimmed();
  return lines.join(u'\n');
}

}  // namespace

QString resultLine(const PortRunReport& report) {
  const QString who = portAndDevice(report.port, report.devicePath);
  if (report.result == RunResult::Ok) return u"%1: ok, %2"_s.arg(who, okText(report));
  QString line = QCoreApplication::translate("zelbrix-cli", "%1: %2 after %3 s")
                     .arg(who, resultName(report.result), seconds(report.seconds));
  if (report.message.isEmpty() || report.result == RunResult::Interrupted) return line;
  if (!report.message.contains(u'\n')) return line + u": "_s + report.message;
  return line + u":\n"_s + indented(report.message);
}

QString summaryTable(const std::vector<PortRunReport>& reports) {
  const QStringList heads{
      QCoreApplication::translate("zelbrix-cli", "PORT"), QCoreApplication::translate("zelbrix-cli", "DEVICE"),
      QCoreApplication::translate("zelbrix-cli", "RESULT"), QCoreApplication::translate("zelbrix-cli", "SECONDS"),
      QCoreApplication::translate("zelbrix-cli", "DIFFERENCES")};
  std::vector<QStringList> rows;
  int ok = 0;
  for (const PortRunReport& r : reports) {
    rows.push_back({r.port, r.devicePath, resultName(r.result), seconds(r.seconds),
                    QString::number(r.differences.size())});
    if (r.result == RunResult::Ok) ++ok;
  }
  std::vector<qsizetype> widths;
  for (qsizetype c = 0; c < heads.size(); ++c) {
    qsizetype w = heads[c].size();
    for (const QStringList& row : rows) w = std::max(w, row[c].size());
    widths.push_back(w);
  }
  auto format = [&](const QStringList& row) {
    QStringList cells;
    for (qsizetype c = 0; c < row.size(); ++c)
      cells << (c >= 3 ? row[c].rightJustified(widths[std::size_t(c)]) : row[c].leftJustified(widths[std::size_t(c)]));
    return cells.join(u"  "_s).trimmed();
  };
  QStringList lines{format(heads)};
  for (const QStringList& row : rows) lines << format(row);
  //: "ok" is the result word of the RESULT column.
  lines << QCoreApplication::translate("zelbrix-cli", "%1 of %2 ok").arg(ok).arg(reports.size());
  return lines.join(u'\n');
}

RunDisplay::RunDisplay(DisplayMode mode, std::vector<PortRunRequest> requests, std::FILE* out, std::FILE* err)
    : mode_(mode), requests_(std::move(requests)), lines_(requests_.size()), out_(out), err_(err) {
  for (const PortRunRequest& r : requests_)
    if (r.port != r.devicePath) nameWidth_ = std::max(nameWidth_, r.port.size());
  redrawTimer_.setInterval(kRedrawMs);
  connect(&redrawTimer_, &QTimer::timeout, this, [this] {
    if (dirty_) redraw();
  });
}

void RunDisplay::begin() {
  if (mode_ != DisplayMode::Terminal || finished_) return;
  redraw();
  redrawTimer_.start();
}

QString RunDisplay::progressText(std::size_t index, int columns) const {
  const PortRunRequest& request = requests_[index];
  const Line& line = lines_[index];
  // A port given as a device path is shown once; a name has its device beside it.
  auto headOf = [this](const PortRunRequest& r) {
    return r.port == r.devicePath ? r.port : r.port.leftJustified(nameWidth_) + u"  "_s + r.devicePath;
  };
  qsizetype headWidth = 0;
  for (const PortRunRequest& r : requests_) headWidth = std::max(headWidth, headOf(r).size());

  // On a terminal the last column stays free (a terminal that wraps on it
  // would break the in-place redraw), and a narrow one takes room from the
  // bar first, then from the head, then from the tail.
  const qsizetype width = columns - 1;
  int barWidth = kBarWidth;
  if (columns > 0) {
    const qsizetype room = width - 2 - kTailWidthWithoutBar - 3;  // 3: the bar's brackets and space
    barWidth = int(std::clamp<qsizetype>(room - headWidth, kLeastBarWidth, kBarWidth));
    headWidth = std::min(headWidth, std::max(kLeastHeadWidth, room - barWidth));
  }

  QString tail;
  if (line.report) {
    const PortRunReport& r = *line.report;
    tail =
        r.result == RunResult::Ok
            ? u"ok, "_s + okText(r)
            : QCoreApplication::translate("zelbrix-cli", "%1 after %2 s").arg(resultName(r.result), seconds(r.seconds));
  } else {
    const int filled = line.done * barWidth / kProgressMax;
    tail = QCoreApplication::translate("zelbrix-cli", "%1 %2/%3 [%4%5] %6 s left")
               .arg(phaseName(line.phase).leftJustified(9))
               .arg(line.done, 3)
               .arg(kProgressMax)
               .arg(QString(filled, u'#'), QString(barWidth - filled, u'-'))
               .arg(seconds(secondsLeft(request.command, line.phase, line.done)), 5);
  }
  if (columns <= 0) return headOf(request).leftJustified(headWidth) + u"  "_s + tail;

  QString head = headOf(request);
  if (head.size() > headWidth) {
    const qsizetype deviceRoom = headWidth - nameWidth_ - 2;
    head = request.port != request.devicePath && deviceRoom >= kLeastHeadWidth
               ? request.port.leftJustified(nameWidth_) + u"  "_s + shortened(request.devicePath, deviceRoom)
               : shortened(request.port, headWidth);
  }
  return shortened(head.leftJustified(headWidth) + u"  "_s + shortened(tail, width - 2 - headWidth), width);
}

QString RunDisplay::overallText(int columns) const {
  QStringList parts;
  for (RunPhase phase : {RunPhase::Starting, RunPhase::Writing, RunPhase::Verifying, RunPhase::Reading}) {
    const auto count = std::count_if(lines_.begin(), lines_.end(),
                                     [phase](const Line& line) { return !line.report && line.phase == phase; });
    if (count > 0) parts << u"%1 %2"_s.arg(count).arg(phaseName(phase));
  }
  const auto ended = std::count_if(lines_.begin(), lines_.end(), [](const Line& line) { return bool(line.report); });
  parts << QCoreApplication::translate("zelbrix-cli", "%1 ended").arg(ended);
  const QString text =
      QCoreApplication::translate("zelbrix-cli", "%1 ports: %2").arg(lines_.size()).arg(parts.join(u", "_s));
  return columns > 0 ? shortened(text, columns - 1) : text;
}

void RunDisplay::redraw() {
  const TerminalSize size = terminalSize(out_);
  QString text;
  // Back to where the last redraw began, and everything below it cleared,
  // so that a narrower redraw leaves no ends of longer lines behind.
  if (drawnLines_ > 0) text += u"\x1b[%1A\r\x1b[J"_s.arg(drawnLines_);
  if (size.rows > 0 && qsizetype(lines_.size()) >= size.rows) {
    // More ports than rows: moving up could not reach the first line.
    text += u"\r\x1b[2K"_s + overallText(size.columns) + u'\n';
    drawnLines_ = 1;
  } else {
    for (std::size_t i = 0; i < lines_.size(); ++i) text += u"\r\x1b[2K"_s + progressText(i, size.columns) + u'\n';
    drawnLines_ = int(lines_.size());
  }
  say(out_, text);
  dirty_ = false;
}

void RunDisplay::resized() {
  if (mode_ == DisplayMode::Terminal && redrawTimer_.isActive()) redraw();
}

void RunDisplay::progressed(int index, RunPhase phase, int done) {
  Line& line = lines_[std::size_t(index)];
  if (line.report) return;
  const bool phaseChanged = phase != line.phase || (done == 0 && line.done == 0 && phase == RunPhase::Starting);
  line.phase = phase;
  line.done = done;
  switch (mode_) {
    case DisplayMode::Terminal: dirty_ = true; break;
    case DisplayMode::Plain:
      if (phaseChanged) {
        const PortRunRequest& r = requests_[std::size_t(index)];
        say(out_, u"%1: %2\n"_s.arg(portAndDevice(r.port, r.devicePath), phaseName(phase)));
      }
      break;
    case DisplayMode::Json: break;
  }
}

void RunDisplay::portFinished(int index, const PortRunReport& report) {
  lines_[std::size_t(index)].report = report;
  if (report.result != RunResult::Ok) {
    // One line, whole: a failed verification's first differences with it.
    const QString said = report.result == RunResult::VerifyFailed && report.message.contains(u'\n')
                             ? verificationLine(report.bytesReceived, report.differences)
                             : report.message.section(u'\n', 0, 0);
    const QString error = u"zelbrix-cli: %1: %2%3\n"_s.arg(portAndDevice(report.port, report.devicePath),
                                                          resultName(report.result),
                                                          said.isEmpty() ? QString() : u": "_s + said);
    if (mode_ == DisplayMode::Terminal)
      heldErrors_ << error;
    else
      say(err_, error);
  }
  switch (mode_) {
    case DisplayMode::Terminal: dirty_ = true; break;
    case DisplayMode::Plain: say(out_, resultLine(report) + u'\n'); break;
    case DisplayMode::Json:
      say(out_, QString::fromUtf8(QJsonDocument(reportJson(report)).toJson(QJsonDocument::Compact)) + u'\n');
      break;
  }
}

void RunDisplay::interrupting() {
  if (mode_ == DisplayMode::Terminal)
    heldErrors_ << QCoreApplication::translate("zelbrix-cli", "zelbrix-cli: stopping every run...\n");
  else
    say(err_, QCoreApplication::translate("zelbrix-cli", "zelbrix-cli: stopping every run...\n"));
}

void RunDisplay::allFinished() {
  finished_ = true;
  redrawTimer_.stop();
  std::vector<PortRunReport> reports;
  for (const Line& line : lines_)
    if (line.report) reports.push_back(*line.report);
  if (mode_ == DisplayMode::Terminal) {
    redraw();
    for (const QString& error : heldErrors_) say(err_, error);
    // The details the live lines had no room for.
    for (const PortRunReport& r : reports)
      if (r.result == RunResult::VerifyFailed) say(out_, resultLine(r) + u'\n');
  }
  if (mode_ != DisplayMode::Json && reports.size() > 1) say(out_, u"\n"_s + summaryTable(reports) + u'\n');
}

}  // namespace zelbrix::cli
