// The differences of a comparison (with the device or a file) or of a failed
// verification, shown where they lie: the grid's cells (highlighted, with
// "expected 0x12, found 0x00" as tooltip and accessible description), the
// keys' tabs and buttons, and the status line's tooltip for the rest.
#pragma once

#include <QObject>
#include <QString>

#include <array>

#include "../image/comparison_marks.h"

class QLabel;
class QToolButton;

namespace zelbrix {

class KeyEditor;

class CompareMarks : public QObject {
  Q_OBJECT
 public:
  CompareMarks(KeyEditor& keys, const std::array<QToolButton*, kKeyCount>& keyButtons, QLabel* status,
               QObject* parent = nullptr);

  // Replaces any marks shown. `detail` leads the status line's tooltip,
  // followed by the differences outside the key commands.
  void show(ComparisonMarks marks, const QString& detail = {});
  // Removes every mark and the status line's tooltip.
  void clear();
  bool any() const { return !marks_.equal(); }
  const ComparisonMarks& marks() const { return marks_; }
  // The user typed into cell `cell` of the key shown: its mark goes.
  void cellEdited(int cell);

 signals:
  // Marks were shown, or the last one went.
  void changed(bool any);

 private:
  // The cells as they are for the key the grid shows.
  void markCells();
  void markCell(int cell);
  void markKeys();

  KeyEditor& keys_;
  std::array<QToolButton*, kKeyCount> keyButtons_;
  QLabel* status_;
  ComparisonMarks marks_;
  // Whether any cell shows a mark now, so that an unmarked grid is left alone.
  bool cellsMarked_ = false;
};

}  // namespace zelbrix
