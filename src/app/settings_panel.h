// The shared settings: the key pad group (key buttons, 12-key and relay
// trigger boxes) and the UART row (output type, bit rate, parity, data and
// stop bits, the ASCII box), with the two layout rules and the translation
// to and from block 0 of the image.
#pragma once

#include <QObject>

#include <array>

#include "../image/flash_image.h"
#include "../image/settings_codec.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QToolButton;
class QWidget;

namespace zelbrix {

// Left edge of the Up/Stop/Down column with and without the K7 to K9 column.
inline constexpr int kSpeedColumnTwelveKeys = 136;
inline constexpr int kSpeedColumnNineKeys = 91;

class SettingsPanel : public QObject {
  Q_OBJECT
 public:
  // Builds GroupBox1 and GroupBox3 in `client`, with the settings row of
  // GroupBox3; the key editor takes the rest of GroupBox3.
  SettingsPanel(FlashImage& image, QWidget* client, QObject* parent = nullptr);

  void fillLists();
  // Item 0 in every settings list.
  void selectFirstItems();

  // The output-type rule: "IR" hides the UART settings.
  void ComboBox2Change();
  // The 12-key rule: keys K7 to K9 and the Up/Stop/Down column, and the
  // 9-key flag in block 0.
  void CheckBox3Click();
  void setSpeedColumnLeft(int left);

  // What the controls hold.
  SharedSettings settings() const;
  // The controls as `settings` says (as undo brings them back), with the two
  // layout rules; the ASCII box's change runs as in apply().
  void setSettings(const SharedSettings& settings);
  // The settings into block 0 of `image` (the shown key is the key editor's).
  void collectInto(FlashImage& image) const { collectSharedSettings(image, settings()); }
  // Block 0 into the settings; the ASCII box is set too, with whatever its
  // change runs, so callers silence that while this runs.
  void apply();

  QGroupBox* GroupBox1;
  std::array<QToolButton*, kKeyCount> SpeedButtons;  // SpeedButton1 to SpeedButton9
  QToolButton* SpeedButtonU;
  QToolButton* SpeedButtonS;
  QToolButton* SpeedButtonD;
  QCheckBox* CheckBox3;
  QCheckBox* CheckBox2;
  QGroupBox* GroupBox3;
  QLabel* Label2;
  QComboBox* ComboBox2;
  QLabel* Label3;
  QComboBox* ComboBox3;
  QLabel* Label4;
  QComboBox* ComboBox4;
  QLabel* Label5;
  QComboBox* ComboBox5;
  QLabel* Label6;
  QComboBox* ComboBox6;
  QCheckBox* CheckBox1;

 private:
  FlashImage& image_;
};

}  // namespace zelbrix
