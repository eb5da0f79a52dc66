/*
 * Asks for agreement and does the write from inside the dialog: the first button calls confirm_
 * and then closes with Accepted, the second closes with Rejected without calling it. Both labels
 * are created here without text.
 */
#include "overwrite_dialog.h"

#include <QLabel>
#include <QPushButton>

#include "design_font.h"

#include "prompter.h"

using namespace Qt::StringLiterals;

namespace zelbrix {

TForm2::TForm2(Prompter& prompter, std::function<void()> confirm, QWidget* parent)
    : QDialog(parent), confirm_(std::move(confirm)) {
  setObjectName(u"Form2"_s);
  setWindowTitle(tr("警告"));
  setFixedSize(242, 128);
  move(288, 284);

  Label1 = new QLabel(this);
  Label1->setObjectName(u"Label1"_s);
  Label1->setGeometry(16, 16, 209, 25);
  Label1->setFont(designFont(13));
  Label2 = new QLabel(this);
  Label2->setObjectName(u"Label2"_s);
  Label2->setGeometry(16, 48, 217, 25);
  Label2->setFont(designFont(13));

  Button1 = new QPushButton(tr("確認"), this);
  Button1->setObjectName(u"Button1"_s);
  Button1->setGeometry(40, 88, 65, 33);
  Button1->setFont(designFont(11));
  Button2 = new QPushButton(tr("放棄"), this);
  Button2->setObjectName(u"Button2"_s);
  Button2->setGeometry(136, 88, 65, 33);
  Button2->setFont(designFont(11));
  setTabOrder(Button1, Button2);

  // The lambda keeps a reference to `prompter`, which must therefore outlive the dialog.
  connect(Button1, &QPushButton::clicked, this, [this, &prompter] { guarded(prompter, [this] { Button1Click(); }); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

// confirm_ runs while the box is still open; if it throws, done() is skipped and the box stays.
void TForm2::Button1Click() {
  confirm_();
  done(QDialog::Accepted);
}

void TForm2::Button2Click() { done(QDialog::Rejected); }

}  // namespace zelbrix
