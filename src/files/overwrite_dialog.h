// The confirmation before Save As replaces an existing file.
#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace zelbrix {

class Prompter;

class TForm2 : public QDialog {
  Q_OBJECT
 public:
  // `confirm` does the write when the user agrees.
  TForm2(Prompter& prompter, std::function<void()> confirm, QWidget* parent);

  void Button1Click();
  void Button2Click();

  QLabel* Label1;
  QLabel* Label2;
  QPushButton* Button1;
  QPushButton* Button2;

 private:
  std::function<void()> confirm_;
};

}  // namespace zelbrix
