// Edit › Append Checksum…: the kind of checksum and the bytes it covers,
// with the command as it will be shown before anything is written.
#pragma once

#include <QDialog>

#include <optional>

#include "../image/command_text.h"

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QSpinBox;

namespace zelbrix {

class ChecksumDialog : public QDialog {
  Q_OBJECT
 public:
  // `command` as the command line shows it; the range starts as the whole of
  // it less a final carriage return.
  ChecksumDialog(const CommandBytes& command, CommandView view, QWidget* parent = nullptr);

  ChecksumKind kind() const;
  // The command with the checksum inserted; nothing while the range cannot
  // be used.
  std::optional<ChecksumResult> checksum() const;

  QComboBox* kindList;
  QSpinBox* fromBox;
  QSpinBox* toBox;
  QLabel* preview;
  QDialogButtonBox* buttons;

 private:
  void showResult();

  CommandBytes command_;
  CommandView view_;
};

}  // namespace zelbrix
