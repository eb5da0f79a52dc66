// The port list, the device path each port name leads to, and the stored
// port choice.
#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

#include "../image/status_texts.h"

class QTemporaryDir;

#include <memory>
#include <optional>
#include <vector>

namespace zelbrix {

inline constexpr int kPortCount = 18;

// The port status texts of the editor (marked for translation: status_texts.h).
inline const QString kPortReady = QStringLiteral(QT_TRANSLATE_NOOP("zelbrix::Status", "COM Port 準備燒錄"));
inline const QString kPortFailed = QStringLiteral(QT_TRANSLATE_NOOP("zelbrix::Status", "COM Port 無法開啟"));

// Why a device path could not be opened as it is written: the device is
// opened by its bytes up to the first NUL, and bytes that were no UTF-8 were
// read as U+FFFD.
enum class PathFault { None, NulCharacter, NotUtf8 };
PathFault pathFaultOf(const QString& path);
// The same in English words that follow what it is ("holds a NUL character,
// which..."); empty when it can.
QString devicePathFault(const QString& path);
QString pathFaultText(PathFault fault);

// Why a [Ports] entry cannot be used: the window words it, english() for
// the command line.
struct EntryProblem {
  enum class Kind {
    None,
    BadPath,        // its path has a `fault`
    SplitAtCommas,  // the file's reader split it at unquoted commas
    NotAPath,       // a value that is no text
  };
  Kind kind = Kind::None;
  PathFault fault = PathFault::None;
  QString portName;  // "COM1"
  QString file;      // the settings file
  QString english() const;
};

// Why a settings file did not take what was stored: the window words it,
// english() for the command line.
struct StoreFailure {
  enum class Kind {
    None,
    NotWritable,  // the file cannot be written at all
    AccessError,  // writing it failed
    FormatError,  // it is damaged
    Rewritten,    // it was damaged and has been rewritten; lines that could not be read are gone
  };
  Kind kind = Kind::None;
  QString file;
  QString english() const;
};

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
  // then stored and `damage` (once per store, kind Rewritten) says what happened.
  bool saveIndex(int listIndex, StoreFailure* error, StoreFailure* damage = nullptr);

  // Where a port name leads: the device path, or why it leads nowhere.
  struct Target {
    QString devicePath;  // empty when the name leads nowhere
    EntryProblem entry;  // why, for a "Ports/<name>" entry that cannot be used
    QString problem;     // the same in English; empty when it can be used
  };
  // The user's "Ports/<name>" entry when there is one, else on Windows the
  // name itself and elsewhere /dev/ttyS(n-1); "COM0" leads nowhere. An entry
  // that the settings file splits at its commas is taken only when the
  // parts joined with commas are exactly what the file holds: it is never
  // replaced by the default device.
  Target target(const QString& portName) const;
  // target()'s device path: empty for "COM0" and for an entry that cannot be used.
  QString devicePath(const QString& portName) const { return target(portName).devicePath; }

  // An entry that looks like a port's but is not read, so that its name
  // leads elsewhere without a word: a COMn outside the section [Ports]
  // (before any section header, or under [ports]: section and key names
  // are case-sensitive), or one in [Ports] written in another case (com1).
  struct MisplacedEntry {
    QString section;   // as the file has it; empty: in no section
    QString key;       // as written
    QString value;
    QString portName;  // the name it was meant for ("COM1")
  };
  std::vector<MisplacedEntry> misplacedPortEntries() const;

  QString location() const { return settings_->fileName(); }
  // The settings file itself, for what else the editor keeps there.
  QSettings& settings() { return *settings_; }

  // The production station's slots (ports as given, in order) and its record
  // file (empty: the day's file), kept in the same file.
  QStringList stationPorts() const;
  QString stationRecordFile() const;
  // False, with the reason, when they could not be stored.
  bool saveStation(const QStringList& ports, const QString& recordFile, StoreFailure* error);
  // The plant's database the station ships its records to (a URL without a
  // password); empty: none.
  QString stationDatabase() const;
  bool saveStationDatabase(const QString& url, StoreFailure* error);

  // The port last used to try a command on the equipment, as given.
  QString tryPort() const;
  // False when it could not be stored.
  bool saveTryPort(const QString& port);

 private:
  // Storing rewrites the whole file: [Ports] entries are made to survive it.
  void keepPortEntriesExact();
  // target() before the checks of what any device path must be.
  Target targetAsWritten(const QString& portName) const;
  // Why storing failed, for status() after a sync.
  StoreFailure failure() const;
  Target refused(const QString& portName, EntryProblem::Kind kind, PathFault fault = PathFault::None) const;
  // The stored index as the file itself holds it.
  std::optional<int> indexOnDisk() const;
  // A reader of what the file itself holds (a copy in `dir`); null when
  // there is none.
  std::unique_ptr<QSettings> readAfresh(QTemporaryDir& dir) const;

  std::unique_ptr<QSettings> settings_;
  bool rewriteReported_ = false;
};

}  // namespace zelbrix
