#include "library_results.h"

#include <QFont>

#include "../link/command_library.h"

using namespace Qt::StringLiterals;

namespace zelbrix {

void LibraryResults::setEntries(const std::vector<const LibraryEntry*>& entries) {
  beginResetModel();
  rows_.clear();
  rows_.reserve(entries.size() + entries.size() / 8 + 1);
  QString maker;
  for (const LibraryEntry* entry : entries) {
    if (rows_.empty() || entry->family().maker != maker) {
      maker = entry->family().maker;
      rows_.push_back({maker, nullptr});
    }
    rows_.push_back({{}, entry});
  }
  count_ = int(entries.size());
  endResetModel();
}

bool LibraryResults::isMakerRow(int row) const {
  return row >= 0 && row < int(rows_.size()) && rows_[std::size_t(row)].entry == nullptr;
}

const LibraryEntry* LibraryResults::entryAt(const QModelIndex& index) const {
  if (!index.isValid() || index.row() >= int(rows_.size())) return nullptr;
  return rows_[std::size_t(index.row())].entry;
}

QModelIndex LibraryResults::indexOf(const LibraryEntry* entry) const {
  for (std::size_t row = 0; row < rows_.size(); ++row)
    if (rows_[row].entry == entry) return index(int(row), 0);
  return {};
}

QModelIndex LibraryResults::firstEntry() const { return rows_.size() > 1 ? index(1, 0) : QModelIndex(); }

int LibraryResults::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int LibraryResults::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant LibraryResults::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= int(rows_.size())) return {};
  const Row& row = rows_[std::size_t(index.row())];
  if (!row.entry) {
    if (role == Qt::DisplayRole && index.column() == 0) return row.maker;
    if (role == Qt::FontRole) {
      QFont bold;
      bold.setBold(true);
      return bold;
    }
    return {};
  }
  const LibraryEntry* entry = row.entry;
  if (role == Qt::DisplayRole) {
    if (index.column() == 1) return placeName(entry->file->place, Wording::Shown);
    // Indented under its maker.
    QString name = u"    "_s + entry->family().family + u" › "_s + entry->command->name;
    for (const LibraryParameter& parameter : entry->command->parameters) name += u" {%1}"_s.arg(parameter.name);
    return name;
  }
  if (role == Qt::ToolTipRole) return entry->id() + u'\n' + entry->whereFrom();
  return {};
}

QVariant LibraryResults::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return section == 0 ? tr("Command") : tr("From");
}

Qt::ItemFlags LibraryResults::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // A maker's row only groups: it is not a command to insert.
  return entryAt(index) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled;
}

}  // namespace zelbrix
