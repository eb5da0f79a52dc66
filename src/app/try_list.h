// The tries made in the try window, one row each (time, key, bytes sent,
// reply), and the whole list as text for the clipboard.
#pragma once

#include <QTreeWidget>

#include "../link/equipment_try.h"

namespace zelbrix {

class TryList final : public QTreeWidget {
  Q_OBJECT
 public:
  explicit TryList(QWidget* parent = nullptr);

  void add(const TryReport& report);
  // One line per try, oldest first: its time, key, port and settings, the
  // bytes sent and the reply in both forms (or why none came).
  QString text() const;
  // What a try's reply cell says: the reply in both forms, or why there is none.
  static QString replyWords(const TryReport& report);

 private:
  QStringList lines_;
};

}  // namespace zelbrix
