// The library dialog's results: the commands found, grouped by maker (a
// maker's row before its commands), each with the place it comes from. A
// flat model over the library's own entries, so that ten thousand results
// cost a reset and no copies, and the view lays them out without
// expanding anything.
#pragma once

#include <QAbstractTableModel>

#include <vector>

namespace zelbrix {

struct LibraryEntry;

class LibraryResults final : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // The entries in the library's order (sorted by maker).
  void setEntries(const std::vector<const LibraryEntry*>& entries);
  // The entry at a command's row; null for a maker's row.
  const LibraryEntry* entryAt(const QModelIndex& index) const;
  QModelIndex indexOf(const LibraryEntry* entry) const;
  // The first command's row, or an invalid index when nothing was found.
  QModelIndex firstEntry() const;
  int entryCount() const { return count_; }
  // Whether this row is a maker's, which only groups the rows after it.
  bool isMakerRow(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  struct Row {
    QString maker;                        // a maker's row
    const LibraryEntry* entry = nullptr;  // a command's row
  };
  std::vector<Row> rows_;
  int count_ = 0;
};

}  // namespace zelbrix
