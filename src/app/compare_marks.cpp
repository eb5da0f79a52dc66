#include "compare_marks.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTabBar>
#include <QToolButton>

#include "key_editor.h"
#include "tab_control.h"

namespace zelbrix {
namespace {

// A marked control is highlighted and bold, and says why in words: the
// colour is never the only sign.
const QColor kMarkedBackground(255, 214, 153);
const QColor kMarkedText(150, 0, 0);

void setMarked(QWidget* widget, bool marked, QPalette::ColorRole background) {
  if (!marked) {
    // Default ones: the widget follows the window's palette and font again.
    widget->setPalette(QPalette());
    widget->setFont(QFont());
    return;
  }
  QPalette palette = widget->palette();
  palette.setColor(background, kMarkedBackground);
  widget->setPalette(palette);
  QFont font = widget->font();
  font.setBold(true);
  widget->setFont(font);
}

// The tabs of marked keys carry this beside their text.
QIcon markIcon() {
  QPixmap pixmap(10, 10);
  pixmap.fill(Qt::transparent);
  {
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(kMarkedText);
    painter.setBrush(kMarkedBackground);
    painter.drawEllipse(QRectF(1, 1, 8, 8));
  }
  return QIcon(pixmap);
}

}  // namespace

CompareMarks::CompareMarks(KeyEditor& keys, const std::array<QToolButton*, kKeyCount>& keyButtons, QLabel* status,
                           std::function<FlashImage()> shown, QObject* parent)
    : QObject(parent), keys_(keys), keyButtons_(keyButtons), status_(status), shown_(std::move(shown)) {
  connect(&keys_, &KeyEditor::keyShown, this, &CompareMarks::markCells);
}

void CompareMarks::show(ComparedImage compared, const QString& detail) {
  compared_ = std::move(compared);
  detail_ = detail;
  follow();
}

void CompareMarks::follow() {
  if (!compared_) return;
  const FlashImage shown = shown_();
  ComparisonMarks marks = ComparisonMarks::compare(
      shown, std::span<const std::uint8_t>(compared_->image.bytes()).first(std::size_t(compared_->length)));
  if (compared_->comparison) status_->setText(marks.statusText());
  showMarks(std::move(marks));
}

void CompareMarks::showMarks(ComparisonMarks marks) {
  const bool had = any();
  marks_ = std::move(marks);
  QStringList tip;
  if (!detail_.isEmpty()) tip << detail_;
  const QStringList outside = marks_.outsideCellLines();
  if (!outside.isEmpty())
    tip << tr("Differences outside the key commands:") + u'\n' + outside.join(u'\n');
  else if (!marks_.equal())
    tip << tr("The differing bytes are marked in the grid.");
  status_->setToolTip(tip.join(u"\n\n"));
  markCells();
  markKeys();
  if (had || any()) emit changed(any());
}

void CompareMarks::clear() {
  const bool had = any();
  compared_.reset();
  detail_.clear();
  marks_ = ComparisonMarks();
  status_->setToolTip(QString());
  markCells();
  markKeys();
  if (had) emit changed(false);
}

void CompareMarks::markCells() {
  if (marks_.equal() && !cellsMarked_) return;
  bool marked = false;
  for (int i = 0; i < kKeyDataLength; ++i) {
    markCell(i);
    marked = marked || marks_.cell(keys_.ShownKey, i).has_value();
  }
  cellsMarked_ = marked;
}

void CompareMarks::markCell(int cell) {
  QLineEdit* edit = keys_.CellEdits[std::size_t(cell)];
  const QString text = marks_.cellText(keys_.ShownKey, cell, keys_.asciiDisplay());
  if (edit->toolTip() == text && edit->font().bold() == !text.isEmpty()) return;
  setMarked(edit, !text.isEmpty(), QPalette::Base);
  edit->setToolTip(text);
  edit->setAccessibleDescription(text);
}

void CompareMarks::markKeys() {
  QTabBar* tabs = keys_.TabControl1->tabBar();
  const QIcon icon = marks_.equal() ? QIcon() : markIcon();
  for (int key = 0; key < kKeyCount; ++key) {
    const int count = marks_.keyDifferenceCount(key);
    const QString text = count == 0   ? QString()
                         : count == 1 ? tr("K%1: 1 byte differs").arg(key + 1)
                                      : tr("K%1: %2 bytes differ").arg(key + 1).arg(count);
    tabs->setTabTextColor(key, count == 0 ? QColor() : kMarkedText);
    tabs->setTabIcon(key, count == 0 ? QIcon() : icon);
    tabs->setTabToolTip(key, text);
    QToolButton* button = keyButtons_[std::size_t(key)];
    setMarked(button, count != 0, QPalette::Button);
    button->setToolTip(text);
    button->setAccessibleDescription(text);
  }
}

}  // namespace zelbrix
