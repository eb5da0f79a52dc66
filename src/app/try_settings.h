// The try window's line settings: the image's output settings, or others
// chosen for a try, in the editor's lists, with their words below them.
#pragma once

#include <QGroupBox>

#include <optional>

#include "../link/line_settings.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace zelbrix {

class TrySettingsBox final : public QGroupBox {
  Q_OBJECT
 public:
  explicit TrySettingsBox(QWidget* parent = nullptr);

  // The image's settings; an unknown bit rate is shown as no selection.
  // What the user had chosen for the try is dropped.
  void showImageSettings(const ImageLineSettings& image);
  // The settings chosen; nothing while no bit rate is.
  std::optional<LineSettings> chosen() const;
  // True once the user has picked settings for the try, until the image's
  // are shown again (or these were written into the image).
  bool ownSettings() const { return own_; }
  // The chosen settings are now the image's own.
  void settingsTaken();
  void setIdle(bool idle);

  QComboBox* baudList;
  QComboBox* parityList;
  QComboBox* dataList;
  QComboBox* stopList;
  QLabel* settingsWords;
  QPushButton* useButton;
  QPushButton* imageButton;

 private:
  void picked();
  void showWords();

  bool own_ = false;
  bool idle_ = true;
};

}  // namespace zelbrix
