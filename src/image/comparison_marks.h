// The differences between an expected image and a found one (a device's flash
// or another file), placed where the editor shows them: the cells of the key
// grid, the keys' tabs and buttons, and a list for everything else.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "flash_image.h"
#include "image_report.h"
#include "status_texts.h"

namespace zelbrix {

// Status line texts of a comparison (marked for translation: status_texts.h).
inline const QString kStatusCompareEqual = QStringLiteral(QT_TRANSLATE_NOOP("zelbrix::Status", "Identical"));
inline const QString kStatusCompareDiffer = QStringLiteral(QT_TRANSLATE_NOOP("zelbrix::Status", "Differences:"));

// How many differences outside the key commands the list gives in full.
inline constexpr int kListedOutsideDifferences = 20;

class ComparisonMarks {
 public:
  // No differences: nothing marked.
  ComparisonMarks() = default;
  explicit ComparisonMarks(std::vector<ByteDifference> differences);
  // Only the bytes of `found` that came are compared, so a short answer marks
  // nothing past its end.
  static ComparisonMarks compare(const FlashImage& expected, std::span<const std::uint8_t> found);
  static ComparisonMarks compare(const FlashImage& expected, const FlashImage& found);

  bool equal() const { return differences_.empty(); }
  int count() const { return int(differences_.size()); }
  // Ascending by offset.
  const std::vector<ByteDifference>& differences() const { return differences_; }

  // "Identical", or "Differences:" and the number of differing bytes after a space,
  // in the chosen language.
  QString statusText() const;

  // Command byte `cell` (0 to 111) of key `key` (0 to 8).
  std::optional<ByteDifference> cell(int key, int cell) const;
  // "expected 0x12, found 0x00"; in the ASCII view printable bytes also as
  // characters: "expected 0x41 "A", found 0x00". Empty for an unmarked cell.
  QString cellText(int key, int cell, bool asciiView) const;
  // Removes a cell's mark once the user has edited it.
  void clearCell(int key, int cell);

  // A key is marked when any byte of its own differs: command, send count,
  // relay or reserved byte (the shared bytes of its block are settings).
  bool keyMarked(int key) const { return keyDifferenceCount(key) > 0; }
  // How many of those bytes differ.
  int keyDifferenceCount(int key) const;
  std::vector<int> markedKeys() const;

  // Everything but the key commands: shared settings, counts, relays, reserved
  // bytes and blocks 9 to 15.
  std::vector<ByteDifference> outsideCells() const;
  // Those as lines in the command line's words, the first
  // kListedOutsideDifferences of them and then "and N more"; empty when there
  // are none.
  QStringList outsideCellLines() const;

 private:
  const ByteDifference* at(int offset) const;

  std::vector<ByteDifference> differences_;
};

}  // namespace zelbrix
