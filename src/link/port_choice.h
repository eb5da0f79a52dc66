// The port list, the device path each port name leads to, and the stored
// port choice.
#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace zelbrix {

inline constexpr int kPortCount = 18;

// "COM1" to "COM18", in list order.
QStringList portListItems();
// The port name for a list index: index + 1 after "COM", so "COM0" when the
// list has no selection (-1).
QString portNameFor(int listIndex);

// Where the saved choice lives: organisation "Corvane", application "Lumiset";
// on Windows in the machine-wide registry, elsewhere in the user's settings.
class PortChoiceStore {
 public:
  PortChoiceStore();
  // A store in an INI file of its own (tests, or a user who wants one).
  explicit PortChoiceStore(const QString& iniPath);

  // The saved list index, or nothing when the value is missing or not an integer.
  std::optional<int> loadIndex() const;
  // False, with the reason, when the value could not be stored. A damaged
  // file is rewritten without the lines that could not be read; the value is
  // then stored and `damage` (once per store) says what happened.
  bool saveIndex(int listIndex, QString* error, QString* damage = nullptr);

  // The device a port name opens: the user's "Ports/<name>" entry when there is
  // one, else on Windows the name itself and elsewhere /dev/ttyS(n-1). Empty
  // for "COM0", which leads nowhere.
  QString devicePath(const QString& portName) const;

  QString location() const { return settings_->fileName(); }

 private:
  // The stored index as the file itself holds it.
  std::optional<int> indexOnDisk() const;

  std::unique_ptr<QSettings> settings_;
  bool rewriteReported_ = false;
};

}  // namespace zelbrix
