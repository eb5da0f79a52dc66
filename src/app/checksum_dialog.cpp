#include "checksum_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zelbrix {

ChecksumDialog::ChecksumDialog(const CommandBytes& command, CommandView view, QWidget* parent)
    : QDialog(parent), command_(command), view_(view) {
  setObjectName(u"ChecksumDialog"_s);
  setWindowTitle(tr("Append Checksum"));

  kindList = new QComboBox(this);
  kindList->setObjectName(u"kindList"_s);
  kindList->addItem(tr("sum (mod 256)"), int(ChecksumKind::Sum));
  kindList->addItem(u"XOR"_s, int(ChecksumKind::Xor));
  kindList->addItem(u"OR"_s, int(ChecksumKind::Or));
  kindList->addItem(tr("two's complement of the sum (−sum mod 256)"), int(ChecksumKind::NegSum));

  const ChecksumRange range = defaultChecksumRange(command_);
  const int size = std::max(1, int(command_.size()));
  auto spin = [this, size](const QString& name, int value) {
    auto* box = new QSpinBox(this);
    box->setObjectName(name);
    box->setRange(1, size);
    box->setValue(std::max(1, value));
    return box;
  };
  fromBox = spin(u"fromBox"_s, range.from);
  toBox = spin(u"toBox"_s, range.to);

  preview = new QLabel(this);
  preview->setObjectName(u"preview"_s);
  preview->setTextFormat(Qt::PlainText);
  preview->setTextInteractionFlags(Qt::TextSelectableByMouse);
  preview->setWordWrap(true);
  preview->setMinimumWidth(420);

  buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(u"buttons"_s);

  auto* form = new QFormLayout;
  form->addRow(tr("Kind:"), kindList);
  form->addRow(tr("From byte:"), fromBox);
  form->addRow(tr("To byte:"), toBox);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(preview);
  layout->addWidget(buttons);

  connect(kindList, &QComboBox::activated, this, &ChecksumDialog::showResult);
  connect(fromBox, &QSpinBox::valueChanged, this, &ChecksumDialog::showResult);
  connect(toBox, &QSpinBox::valueChanged, this, &ChecksumDialog::showResult);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  showResult();
}

ChecksumKind ChecksumDialog::kind() const { return ChecksumKind(kindList->currentData().toInt()); }

std::optional<ChecksumResult> ChecksumDialog::checksum() const {
  return appendChecksum(command_, kind(), {fromBox->value(), toBox->value()}, nullptr);
}

void ChecksumDialog::showResult() {
  QString error;
  const auto result = appendChecksum(command_, kind(), {fromBox->value(), toBox->value()}, &error);
  // The command as the command line will show it, then what was inserted.
  preview->setText(result ? formatCommand(result->command, view_) + u'\n' + checksumLine(*result, kind()) : error);
  buttons->button(QDialogButtonBox::Ok)->setEnabled(result.has_value());
}

}  // namespace zelbrix
