#include "try_list.h"

#include <QHeaderView>

#include "../link/line_settings.h"
#include "../link/port_names.h"
#include "cause_words.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

QString bothForms(const CommandBytes& bytes) { return u"%1  \"%2\""_s.arg(commandHex(bytes), commandEscaped(bytes)); }

}  // namespace

TryList::TryList(QWidget* parent) : QTreeWidget(parent) {
  setObjectName(u"tryList"_s);
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setHeaderLabels({tr("Time"), tr("Key"), tr("Sent"), tr("Reply")});
  header()->setStretchLastSection(true);
  setAccessibleName(tr("Tries"));
}

QString TryList::replyWords(const TryReport& r) {
  switch (r.result) {
    case TryResult::Ok: {
      QString words = tr("%1 (%n bytes, the first %2 ms after sending)", nullptr, int(r.reply.size()))
                          .arg(bothForms(r.reply))
                          .arg(*r.firstByteMs);
      if (r.replyCut) words += tr(" (more bytes followed)");
      return words;
    }
    case TryResult::NoReply: return tr("No reply within %1 ms").arg(r.request.waitMs);
    case TryResult::PortUnavailable: return tr("Port unavailable: %1").arg(tryCauseWords(r.cause));
  }
  return {};
}

void TryList::add(const TryReport& r) {
  const QString time = r.startedAt.toString(u"HH:mm:ss.zzz"_s);
  const QString key = r.request.key ? u"K%1"_s.arg(*r.request.key + 1) : QString();
  const QString sent = bothForms(r.request.bytes);
  const QString reply = replyWords(r);
  auto* item = new QTreeWidgetItem(this, {time, key, sent, reply});
  item->setToolTip(3, reply);
  scrollToItem(item);
  lines_ << u"%1\t%2\t%3 (%4), %5\t%6\t%7"_s.arg(time, key, shown(r.request.port), r.request.devicePath,
                                                 lineSettingsShown(r.request.settings), sent, reply);
}

QString TryList::text() const { return lines_.isEmpty() ? QString() : lines_.join(u'\n') + u'\n'; }

}  // namespace zelbrix
