// A row of tabs over a framed area that holds other controls, with the change
// notification only for the user's own choice of tab.
#pragma once

#include <QWidget>

class QFrame;
class QTabBar;

namespace zelbrix {

class TabControl : public QWidget {
  Q_OBJECT
 public:
  TabControl(const QStringList& tabs, QWidget* parent);

  int TabIndex() const;
  // Selecting from code runs no change handler.
  void setTabIndex(int index);
  QTabBar* tabBar() const { return tabBar_; }

 signals:
  // The user has selected another tab; it is already the current one.
  void changed();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QTabBar* tabBar_;
  QFrame* frame_;
  bool selectingFromCode_ = false;
};

}  // namespace zelbrix
