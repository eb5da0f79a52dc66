#include "run_report.h"

#include <QStringList>

#include "device_protocol.h"

using namespace Qt::StringLiterals;

namespace zelbrix {

QString verificationDetail(const RunOutcome& outcome) {
  QStringList lines;
  if (outcome.bytesReceived < std::size_t(kImageSize))
    lines << u"The device sent only %1 of %2 bytes."_s.arg(outcome.bytesReceived).arg(kImageSize);
  const std::size_t count = outcome.differences.size();
  if (count == 1)
    lines << u"1 byte differs:"_s;
  else if (count > 1)
    lines << u"%1 bytes differ%2:"_s.arg(count).arg(count > std::size_t(kListedDifferences)
                                                        ? u", the first %1"_s.arg(kListedDifferences)
                                                        : QString());
  for (std::size_t i = 0; i < count && i < std::size_t(kListedDifferences); ++i) {
    const ByteDifference& d = outcome.differences[i];
    lines << u"  offset %1 (%2): expected %3, found %4"_s.arg(d.offset)
                 .arg(describeOffset(d.offset), hexByteText(d.expected), hexByteText(d.found));
  }
  return lines.join(u'\n');
}

QString failureSummary(const RunOutcome& outcome) {
  switch (outcome.end) {
    case RunOutcome::HandshakeUnanswered: return u"the device did not answer the handshake"_s;
    case RunOutcome::NoAcknowledgement:
      return u"the device did not acknowledge write frame %1 of %2"_s.arg(outcome.frame).arg(kFrameCount);
    case RunOutcome::ShortAnswer:
      return u"the device sent only %1 of %2 bytes of its flash"_s.arg(outcome.bytesReceived).arg(kImageSize);
    default: return {};
  }
}

}  // namespace zelbrix
