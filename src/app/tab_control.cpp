#include "tab_control.h"

#include <QFrame>
#include <QTabBar>

namespace zelbrix {

TabControl::TabControl(const QStringList& tabs, QWidget* parent) : QWidget(parent) {
  // The frame comes first so that every later child lies on top of it.
  frame_ = new QFrame(this);
  frame_->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
  tabBar_ = new QTabBar(this);
  tabBar_->setDrawBase(false);
  tabBar_->setExpanding(false);
  for (const QString& tab : tabs) tabBar_->addTab(tab);
  // The tab row takes the keyboard itself, in its own place in the tab
  // order; the control around it never takes the focus, so that it does not
  // stand in the chain a second time.
  setFocusPolicy(Qt::NoFocus);
  connect(tabBar_, &QTabBar::currentChanged, this, [this] {
    if (!selectingFromCode_) emit changed();
  });
}

int TabControl::TabIndex() const { return tabBar_->currentIndex(); }

void TabControl::setTabIndex(int index) {
  selectingFromCode_ = true;
  tabBar_->setCurrentIndex(index);
  selectingFromCode_ = false;
}

void TabControl::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int tabHeight = tabBar_->sizeHint().height();
  tabBar_->setGeometry(0, 0, width(), tabHeight);
  frame_->setGeometry(0, tabHeight - 1, width(), height() - tabHeight + 1);
}

}  // namespace zelbrix
