// The question asked on every request to close the main window.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;

namespace zelbrix {

enum ExitAnswer : std::uint8_t { ExitSaveAndLeave = 0, ExitLeave = 1, ExitStay = 2 };

class TForm3 : public QDialog {
  Q_OBJECT
 public:
  // `fileOpened` tells whether an image file has been opened, which alone
  // makes "save and leave" possible.
  TForm3(std::function<bool()> fileOpened, QWidget* parent);

  void FormShow();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  // Closing the box without a button (title bar, Escape) means stay.
  void reject() override;

  std::uint8_t ExitChoice = ExitSaveAndLeave;

  QLabel* Label1;
  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Button3;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::function<bool()> fileOpened_;
};

}  // namespace zelbrix
