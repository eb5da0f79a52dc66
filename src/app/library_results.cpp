#include "library_results.h"

#include <QFont>

#include "../link/command_library.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

// A maker's row has no parent; a command's internal id is its maker's row + 1.
constexpr quintptr kMakerRow = 0;

}  // namespace

void LibraryResults::setEntries(const std::vector<const LibraryEntry*>& entries) {
  beginResetModel();
  groups_.clear();
  for (const LibraryEntry* entry : entries) {
    if (groups_.empty() || groups_.back().maker != entry->family().maker) groups_.push_back({entry->family().maker, {}});
    groups_.back().entries.push_back(entry);
  }
  count_ = int(entries.size());
  endResetModel();
}

const LibraryEntry* LibraryResults::entryAt(const QModelIndex& index) const {
  if (!index.isValid() || index.internalId() == kMakerRow) return nullptr;
  const Group& group = groups_[std::size_t(index.internalId() - 1)];
  return index.row() < int(group.entries.size()) ? group.entries[std::size_t(index.row())] : nullptr;
}

QModelIndex LibraryResults::indexOf(const LibraryEntry* entry) const {
  for (std::size_t g = 0; g < groups_.size(); ++g)
    for (std::size_t row = 0; row < groups_[g].entries.size(); ++row)
      if (groups_[g].entries[row] == entry) return createIndex(int(row), 0, quintptr(g + 1));
  return {};
}

QModelIndex LibraryResults::firstEntry() const {
  return groups_.empty() ? QModelIndex() : createIndex(0, 0, quintptr(1));
}

QModelIndex LibraryResults::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || column < 0 || column >= columnCount()) return {};
  if (!parent.isValid()) return row < int(groups_.size()) ? createIndex(row, column, kMakerRow) : QModelIndex();
  if (parent.internalId() != kMakerRow || parent.row() >= int(groups_.size())) return {};
  if (row >= int(groups_[std::size_t(parent.row())].entries.size())) return {};
  return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex LibraryResults::parent(const QModelIndex& child) const {
  if (!child.isValid() || child.internalId() == kMakerRow) return {};
  return createIndex(int(child.internalId() - 1), 0, kMakerRow);
}

int LibraryResults::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return int(groups_.size());
  if (parent.internalId() != kMakerRow || parent.column() != 0) return 0;
  return int(groups_[std::size_t(parent.row())].entries.size());
}

int LibraryResults::columnCount(const QModelIndex&) const { return 2; }

QVariant LibraryResults::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (index.internalId() == kMakerRow) {
    if (role == Qt::DisplayRole && index.column() == 0) return groups_[std::size_t(index.row())].maker;
    if (role == Qt::FontRole) {
      QFont bold;
      bold.setBold(true);
      return bold;
    }
    return {};
  }
  const LibraryEntry* entry = entryAt(index);
  if (!entry) return {};
  if (role == Qt::DisplayRole) {
    if (index.column() == 1) return placeName(entry->file->place);
    QString name = entry->family().family + u" › "_s + entry->command->name;
    for (const LibraryParameter& parameter : entry->command->parameters) name += u" {%1}"_s.arg(parameter.name);
    return name;
  }
  if (role == Qt::ToolTipRole) return entry->id() + u'\n' + entry->whereFrom();
  return {};
}

QVariant LibraryResults::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return section == 0 ? tr("指令") : tr("出處");
}

Qt::ItemFlags LibraryResults::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // A maker's row only groups: it is not a command to insert.
  return index.internalId() == kMakerRow ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace zelbrix
