// The differences of a comparison (with the device or a file) or of a failed
// verification, shown where they lie: the grid's cells (highlighted, with
// "expected 0x12, found 0x00" as tooltip and accessible description), the
// keys' tabs and buttons, and the status line's tooltip for the rest. The
// marks belong to the window's image: when it changes (typing, a step, undo
// or redo) they are made again against the image it was compared with.
#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>

#include "../image/comparison_marks.h"

class QLabel;
class QToolButton;

namespace zelbrix {

class KeyEditor;

// What the window's image was compared with.
struct ComparedImage {
  FlashImage image;
  // How many bytes of it came, from the start (a device's answer can be short).
  int length = kImageSize;
  // A comparison's status line says whether the two are equal and follows
  // the marks; a failed verification's stays the run's.
  bool comparison = true;
};

class CompareMarks : public QObject {
  Q_OBJECT
 public:
  // `shown` gives the window's image as a save would write it.
  CompareMarks(KeyEditor& keys, const std::array<QToolButton*, kKeyCount>& keyButtons, QLabel* status,
               std::function<FlashImage()> shown, QObject* parent = nullptr);

  // Replaces any marks shown with the differences between the window's image
  // and `compared`, which is kept. `detail` leads the status line's tooltip,
  // followed by the differences outside the key commands.
  void show(ComparedImage compared, const QString& detail = {});
  // The window's image may have changed: the marks are made again against
  // the image kept, when there is one.
  void follow();
  // Removes every mark and the status line's tooltip, and lets go of the
  // image compared with.
  void clear();
  bool any() const { return !marks_.equal(); }
  const ComparisonMarks& marks() const { return marks_; }

 signals:
  // Marks were shown, or the last one went.
  void changed(bool any);

 private:
  void showMarks(ComparisonMarks marks);
  // The cells as they are for the key the grid shows.
  void markCells();
  void markCell(int cell);
  void markKeys();

  KeyEditor& keys_;
  std::array<QToolButton*, kKeyCount> keyButtons_;
  QLabel* status_;
  std::function<FlashImage()> shown_;
  std::optional<ComparedImage> compared_;
  QString detail_;
  ComparisonMarks marks_;
  // Whether any cell shows a mark now, so that an unmarked grid is left alone.
  bool cellsMarked_ = false;
};

}  // namespace zelbrix
