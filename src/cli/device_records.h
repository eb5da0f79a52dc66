// The records of a device run (--log, --record-db): each run's record goes
// into the record file as the run ends, in the order the runs end, and from
// there to the plant's database, through the record pipeline.
#pragma once

#include <QString>

#include <memory>
#include <optional>

#include "cli.h"
#include "link/port_run.h"

namespace zelbrix {
class CommandLineRecords;
}

namespace zelbrix::cli {

struct DeviceJob;

class DeviceRecords {
 public:
  // `imageSha256`: the image programmed or compared (empty for read);
  // `ports`: how many ports run, each with a slot of its own when several.
  DeviceRecords(const DeviceJob& job, const Engine& engine, QString imageSha256, std::size_t ports);
  ~DeviceRecords();

  // Before any port is touched: the database's URL and the record file are
  // checked, and shipping starts. An exit status when they cannot be used.
  std::optional<int> prepare();

  // A port's run has ended for good: its record.
  void add(int index, const PortRunReport& report);
  // An end without waiting for the database: what is still unwritten is
  // printed on stderr.
  void sayUnwritten();
  // The database is given its last seconds; says what it could not take.
  void finish();

  // Whether every record has been written (none to write counts).
  bool allWritten() const { return allWritten_; }

 private:
  const DeviceJob& job_;
  const Engine& engine_;
  QString imageSha256_;
  std::size_t ports_;
  std::unique_ptr<CommandLineRecords> records_;
  bool allWritten_ = true;
};

}  // namespace zelbrix::cli
