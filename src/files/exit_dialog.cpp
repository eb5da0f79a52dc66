/*
 * Shows a fixed-size box with three buttons and keeps the answer in ExitChoice. The dialog result
 * does not tell the buttons apart, since all three end with Accepted, so a caller has to read
 * ExitChoice once the box has closed. The save button's state is worked out anew at every show,
 * through fileOpened_.
 */
#include "exit_dialog.h"

#include <QLabel>
#include <QPushButton>

#include "design_font.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text, QRect geometry) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setGeometry(geometry);
  button->setFont(designFont(11));
  // No button answers Enter on its own: the user has to pick one.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TForm3::TForm3(std::function<bool()> fileOpened, QWidget* parent)
    : QDialog(parent), fileOpened_(std::move(fileOpened)) {
  setObjectName(u"Form3"_s);
  setWindowTitle(tr("警告"));
  setFixedSize(292, 130);
  move(448, 160);
  setFont(designFont(11));

  Label1 = new QLabel(tr(" 確定要離開嗎 ?"), this);
  Label1->setObjectName(u"Label1"_s);
  Label1->setGeometry(8, 16, 249, 41);
  Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Label1->setFont(designFont(16));

  Button1 = makeButton(this, u"Button1"_s, tr("存檔並離開"), {8, 80, 105, 33});
  Button2 = makeButton(this, u"Button2"_s, tr("離開"), {128, 80, 65, 33});
  Button3 = makeButton(this, u"Button3"_s, tr("放棄"), {208, 80, 65, 33});

  connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm3::Button3Click);
}

void TForm3::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

// fileOpened_ is called without a test for an empty function, so the constructor must be given a
// callable one.
void TForm3::FormShow() { Button1->setEnabled(fileOpened_()); }

void TForm3::Button1Click() {
  done(QDialog::Accepted);
  ExitChoice = ExitSaveAndLeave;
}

void TForm3::Button2Click() {
  done(QDialog::Accepted);
  ExitChoice = ExitLeave;
}

void TForm3::Button3Click() {
  done(QDialog::Accepted);
  ExitChoice = ExitStay;
}

// The field starts at 0, ExitSaveAndLeave, and keeps its last answer between shows; without this
// assignment Escape could be read as the wish to save and leave.
void TForm3::reject() {
  ExitChoice = ExitStay;
  QDialog::reject();
}

}  // namespace zelbrix
