// The library dialog's results: the commands found, grouped by maker, each
// with the place it comes from. A model over the library's own entries, so
// that ten thousand results cost a reset and no copies.
#pragma once

#include <QAbstractItemModel>

#include <vector>

namespace zelbrix {

struct LibraryEntry;

class LibraryResults final : public QAbstractItemModel {
  Q_OBJECT
 public:
  using QAbstractItemModel::QAbstractItemModel;

  // The entries in the library's order (sorted by maker).
  void setEntries(const std::vector<const LibraryEntry*>& entries);
  // The entry at a command row; null for a maker's row.
  const LibraryEntry* entryAt(const QModelIndex& index) const;
  QModelIndex indexOf(const LibraryEntry* entry) const;
  // The first command row, or an invalid index when nothing was found.
  QModelIndex firstEntry() const;
  int entryCount() const { return count_; }

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  struct Group {
    QString maker;
    std::vector<const LibraryEntry*> entries;
  };
  std::vector<Group> groups_;
  int count_ = 0;
};

}  // namespace zelbrix
