#include "comparison_marks.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

bool isCommandByte(int offsetInBlock) { return offsetInBlock >= kKeyDataOffset; }

bool isShared(int offsetInBlock) { return std::ranges::find(kSharedOffsets, offsetInBlock) != kSharedOffsets.end(); }

QString byteWords(std::uint8_t value, bool asciiView) {
  QString words = hexByteText(value);
  if (asciiView && value >= 0x20 && value < 0x7F) words += u" \"%1\""_s.arg(QChar(char16_t(value)));
  return words;
}

}  // namespace

ComparisonMarks::ComparisonMarks(std::vector<ByteDifference> differences) : differences_(std::move(differences)) {
  std::ranges::sort(differences_, {}, &ByteDifference::offset);
}

ComparisonMarks ComparisonMarks::compare(const FlashImage& expected, std::span<const std::uint8_t> found) {
  return ComparisonMarks(differingBytes(expected, found));
}

ComparisonMarks ComparisonMarks::compare(const FlashImage& expected, const FlashImage& found) {
  return ComparisonMarks(differingBytes(expected, found));
}

QString ComparisonMarks::statusText() const {
  return equal() ? shownStatus(kStatusCompareEqual) : u"%1 %2"_s.arg(shownStatus(kStatusCompareDiffer)).arg(count());
}

const ByteDifference* ComparisonMarks::at(int offset) const {
  const auto it = std::ranges::lower_bound(differences_, offset, {}, &ByteDifference::offset);
  return it != differences_.end() && it->offset == offset ? &*it : nullptr;
}

std::optional<ByteDifference> ComparisonMarks::cell(int key, int cell) const {
  if (key < 0 || key >= kKeyCount || cell < 0 || cell >= kKeyDataLength) return std::nullopt;
  const ByteDifference* d = at(imageOffset(key, kKeyDataOffset + cell));
  return d ? std::optional<ByteDifference>(*d) : std::nullopt;
}

QString ComparisonMarks::cellText(int key, int cell, bool asciiView) const {
  const auto d = this->cell(key, cell);
  if (!d) return {};
  return QCoreApplication::translate("zelbrix::ComparisonMarks", "expected %1, found %2")
      .arg(byteWords(d->expected, asciiView), byteWords(d->found, asciiView));
}

void ComparisonMarks::clearCell(int key, int cell) {
  if (!this->cell(key, cell)) return;
  const int offset = imageOffset(key, kKeyDataOffset + cell);
  std::erase_if(differences_, [offset](const ByteDifference& d) { return d.offset == offset; });
}

int ComparisonMarks::keyDifferenceCount(int key) const {
  return int(std::ranges::count_if(differences_, [key](const ByteDifference& d) {
    return d.offset / kBlockSize == key && !isShared(d.offset % kBlockSize);
  }));
}

std::vector<int> ComparisonMarks::markedKeys() const {
  std::vector<int> keys;
  for (int key = 0; key < kKeyCount; ++key)
    if (keyMarked(key)) keys.push_back(key);
  return keys;
}

std::vector<ByteDifference> ComparisonMarks::outsideCells() const {
  std::vector<ByteDifference> out;
  for (const ByteDifference& d : differences_)
    if (d.offset / kBlockSize >= kKeyCount || !isCommandByte(d.offset % kBlockSize)) out.push_back(d);
  return out;
}

QStringList ComparisonMarks::outsideCellLines() const {
  const auto outside = outsideCells();
  QStringList lines;
  for (std::size_t i = 0; i < outside.size() && i < std::size_t(kListedOutsideDifferences); ++i)
    lines << differenceLine(outside[i], Wording::Shown);
  if (outside.size() > std::size_t(kListedOutsideDifferences))
    lines << QCoreApplication::translate("zelbrix::ComparisonMarks", "and %1 more")
                 .arg(outside.size() - std::size_t(kListedOutsideDifferences));
  return lines;
}

}  // namespace zelbrix
