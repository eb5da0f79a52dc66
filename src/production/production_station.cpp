#include "production_station.h"

#include <QDir>
#include <QFileInfo>

#include <set>

#include "production_record.h"
#include "image/image_report.h"
#include "link/port_choice.h"
#include "link/port_names.h"
#include "link/qt_serial_port.h"
#include "link/run_report.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

constexpr qint64 kHourMs = 3600 * 1000;
constexpr qint64 kLeastSpanMs = 60 * 1000;

PortRun::PortFactory serialPorts() {
  return [] { return std::make_unique<QtSerialPort>(); };
}

// Refuses with `refusal`; false.
bool refuse(StationRefusal why, StationRefusal* refusal) {
  if (refusal) *refusal = std::move(why);
  return false;
}

StationRefusal refusalOf(StationRefusal::Kind kind) {
  StationRefusal refusal;
  refusal.kind = kind;
  return refusal;
}

}  // namespace

QString StationRefusal::english() const {
  switch (kind) {
    case Kind::None: return {};
    case Kind::SlotsRunning: return u"The slots cannot be changed while slots are running."_s;
    case Kind::Port: return port.english();
    case Kind::SlotsNotStored: return u"The slots could not be stored: %1"_s.arg(store.english());
    case Kind::RecordFile:
      return u"%1: the record file cannot be written: %2"_s.arg(QDir::toNativeSeparators(file), record.english());
    case Kind::RecordFileNotStored: return u"The record file setting could not be stored: %1"_s.arg(store.english());
    case Kind::Database: return url.english();
    case Kind::DatabaseNotStored: return store.english();
  }
  return {};
}

double devicesPerHour(const std::deque<QDateTime>& ends, const QDateTime& since, const QDateTime& now) {
  const QDateTime hourAgo = now.addMSecs(-kHourMs);
  const auto count = std::count_if(ends.begin(), ends.end(),
                                   [&](const QDateTime& end) { return end > hourAgo && end <= now; });
  const qint64 span = std::clamp(since.msecsTo(now), kLeastSpanMs, kHourMs);
  return double(count) * double(kHourMs) / double(span);
}

ProductionStation::ProductionStation(PortChoiceStore& store, PortRun::PortFactory makePort, QObject* parent)
    : ProductionStation(store, std::move(makePort), RecordPipeline::Options{}, parent) {}

ProductionStation::ProductionStation(PortChoiceStore& store, PortRun::PortFactory makePort,
                                     const RecordPipeline::Options& records, QObject* parent)
    : QObject(parent),
      store_(store),
      gang_(makePort ? std::move(makePort) : serialPorts()),
      recordFile_(store.stationRecordFile()),
      countingSince_(QDateTime::currentDateTimeUtc()),
      records_([&] {
        RecordPipeline::Options options = records;
        options.writer.file = recordFile_;
        return options;
      }()) {
  connect(&gang_, &GangRun::progressed, this, &ProductionStation::progressed);
  connect(&gang_, &GangRun::portFinished, this, &ProductionStation::finished);
  connect(&records_, &RecordPipeline::attempted, this, &ProductionStation::recordsAttempted);
  connect(&records_, &RecordPipeline::sharedWithOtherHosts, this, &ProductionStation::recordFileShared);
  connect(&records_, &RecordPipeline::databaseStatusChanged, this, &ProductionStation::databaseStatusChanged);
  // A stored URL that cannot be used (one edited by hand to hold a password)
  // ships nothing, and the station says why rather than "none".
  if (const QString stored = store.stationDatabase(); !stored.isEmpty()) {
    if (const auto url = parseDatabaseUrl(stored, nullptr, &databaseRefused_)) {
      databaseRefused_ = {};
      records_.setDatabase(url);
    }
  }
}

ProductionStation::~ProductionStation() {
  // A device half written still gets its record: the runs' ends are taken
  // here, and the writer goes after them with every record handed over.
  closing_ = true;
  gang_.finishAll();
}

void ProductionStation::setImage(const FlashImage& image, const QString& path, bool unsaved) {
  image_ = image;
  imagePath_ = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
  imageSha_ = zelbrix::imageSha256(image);
  imageUnsaved_ = unsaved;
  hasImage_ = true;
}

QStringList ProductionStation::ports() const {
  QStringList ports;
  for (const Slot& s : slots_) ports << s.port;
  return ports;
}

bool ProductionStation::setPorts(const QStringList& given, StationRefusal* refusal) {
  if (anyRunning()) return refuse(refusalOf(StationRefusal::Kind::SlotsRunning), refusal);
  QStringList ports;
  for (const QString& port : given) ports << portAsGiven(port);
  StationRefusal why = refusalOf(StationRefusal::Kind::Port);
  const auto resolved = resolvePorts(ports, store_, nullptr, nullptr, &why.port);
  if (!resolved) return refuse(why, refusal);
  why.kind = StationRefusal::Kind::SlotsNotStored;
  if (!store_.saveStation(ports, recordFile_, &why.store)) return refuse(why, refusal);
  std::vector<Slot> made;
  for (const ResolvedPort& port : *resolved) {
    Slot slot;
    slot.port = port.port;
    slot.devicePath = port.devicePath;
    made.push_back(std::move(slot));
  }
  slots_ = std::move(made);
  // Records still waiting are counted by the station, no longer by a slot.
  recordSlots_.clear();
  emit slotsReplaced();
  return true;
}

PortProblem ProductionStation::portsProblem(const QStringList& ports) const {
  QStringList given;
  for (const QString& port : ports) given << portAsGiven(port);
  PortProblem problem;
  resolvePorts(given, store_, nullptr, nullptr, &problem);
  return problem;
}

QString ProductionStation::devicePathOf(const QString& port) const {
  QString error;
  const auto resolved = resolvePorts({portAsGiven(port)}, store_, &error);
  return resolved ? resolved->back().devicePath : QString();
}

std::vector<PortProblem> ProductionStation::loadPorts() {
  QStringList kept;
  std::vector<PortProblem> refused;
  std::vector<Slot> made;
  for (const QString& port : store_.stationPorts()) {
    PortProblem problem;
    const auto resolved = resolvePorts(QStringList(kept) << port, store_, nullptr, nullptr, &problem);
    if (!resolved) {
      refused.push_back(problem);
      continue;
    }
    kept << port;
    Slot slot;
    slot.port = port;
    slot.devicePath = resolved->back().devicePath;
    made.push_back(std::move(slot));
  }
  slots_ = std::move(made);
  emit slotsReplaced();
  return refused;
}

bool ProductionStation::setRecordFile(const QString& path, StationRefusal* refusal) {
  const QString file = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
  StationRefusal why = refusalOf(StationRefusal::Kind::RecordFile);
  why.file = file;
  if (!file.isEmpty() && !recordFileUsable(file, nullptr, &why.record)) return refuse(why, refusal);
  why.kind = StationRefusal::Kind::RecordFileNotStored;
  if (!store_.saveStation(ports(), file, &why.store)) return refuse(why, refusal);
  recordFile_ = file;
  // Records still waiting go there too.
  records_.setFile(file);
  emit recordFileChanged();
  return true;
}

QString ProductionStation::recordPathNow() const {
  return recordFile_.isEmpty() ? dailyRecordPath(QDate::currentDate(), records_.dailyFolder()) : recordFile_;
}

bool ProductionStation::setDatabase(const QString& url, StationRefusal* refusal) {
  std::optional<DatabaseUrl> parsed;
  StationRefusal why = refusalOf(StationRefusal::Kind::Database);
  if (!url.trimmed().isEmpty() && !(parsed = parseDatabaseUrl(url, nullptr, &why.url))) return refuse(why, refusal);
  why.kind = StationRefusal::Kind::DatabaseNotStored;
  if (!store_.saveStationDatabase(parsed ? parsed->text() : QString(), &why.store)) return refuse(why, refusal);
  databaseRefused_ = {};
  records_.setDatabase(parsed);
  return true;
}

int ProductionStation::runningCount() const {
  return int(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.running; }));
}

bool ProductionStation::start(int index) {
  if (closing_ || index < 0 || index >= slotCount() || !hasImage_) return false;
  Slot& slot = slots_[std::size_t(index)];
  if (slot.running) return false;
  PortRunRequest request;
  request.port = slot.port;
  request.devicePath = slot.devicePath;
  request.command = command_;
  request.image = image_;
  slot.command = command_;
  slot.imagePath = imagePath_;
  slot.imageSha256 = imageSha_;
  slot.imageUnsaved = imageUnsaved_;
  slot.last.reset();
  slot.phase = RunPhase::Starting;
  slot.done = 0;

  // The editor keeps its port: the slot is refused without touching it.
  const QString held = heldDevice_ ? heldDevice_() : QString();
  if (!held.isEmpty() && deviceKey(held) == deviceKey(slot.devicePath)) {
    PortRunReport report = PortRun::reportFor(request);
    report.result = RunResult::PortUnavailable;
    report.cause.kind = RunCause::Kind::PortHeldByEditor;
    report.cause.device = held;
    report.message = runCauseText(report.cause);
    report.endedAt = QDateTime::currentDateTimeUtc();
    slot.running = true;
    finished(index, report);
    return true;
  }
  // Running before the gang has it: a thread that cannot start ends the run
  // at once, from inside startAt.
  slot.running = true;
  emit slotChanged(index);
  if (!gang_.startAt(index, request)) slot.running = false;
  return true;
}

int ProductionStation::startIdle() {
  int started = 0;
  for (int i = 0; i < slotCount(); ++i)
    if (!slots_[std::size_t(i)].running && start(i)) ++started;
  return started;
}

void ProductionStation::stopAll() { gang_.interruptAll(); }

void ProductionStation::progressed(int index, RunPhase phase, int done) {
  if (index >= slotCount()) return;
  Slot& slot = slots_[std::size_t(index)];
  if (!slot.running) return;
  slot.phase = phase;
  slot.done = done;
  emit slotChanged(index);
}

void ProductionStation::finished(int index, const PortRunReport& report) {
  if (index >= slotCount()) return;
  Slot& slot = slots_[std::size_t(index)];
  if (!slot.running) return;
  slot.running = false;
  slot.last = report;
  if (counts_.add(tallyOf(report.result, report.message))) {
    ends_.push_back(report.endedAt.isValid() ? report.endedAt : QDateTime::currentDateTimeUtc());
    // Only the last hour counts.
    const QDateTime hourAgo = QDateTime::currentDateTimeUtc().addMSecs(-kHourMs);
    while (!ends_.empty() && ends_.front() <= hourAgo) ends_.pop_front();
  }
  record(index);
  emit slotChanged(index);
  emit countersChanged();
  if (!anyRunning()) emit allStopped();
}

void ProductionStation::record(int index) {
  const Slot& slot = slots_[std::size_t(index)];
  RecordContext context;
  context.slot = index + 1;
  context.image = slot.imagePath;
  context.imageSha256 = slot.imageSha256;
  context.imageUnsaved = slot.imageUnsaved;
  recordSlots_[records_.add(recordJson(*slot.last, context))] = index;
}

void ProductionStation::recordsAttempted(const QList<quint64>& written) {
  for (quint64 id : written) recordSlots_.erase(id);
  std::set<int> waiting;
  for (const auto& [id, index] : recordSlots_)
    if (records_.writer().isUnwritten(id)) waiting.insert(index);
  for (int i = 0; i < slotCount(); ++i) {
    Slot& slot = slots_[std::size_t(i)];
    const bool unwritten = waiting.count(i) > 0;
    const QString path = unwritten ? unwrittenPath() : QString();
    const RecordWriteFailure failure = unwritten ? unwrittenFailure() : RecordWriteFailure{};
    if (slot.recordFailedPath == path && slot.recordFailure == failure) continue;
    slot.recordFailedPath = path;
    slot.recordFailure = failure;
    emit slotChanged(i);
  }
  emit recordsChanged();
}

double ProductionStation::devicesPerHour(const QDateTime& now) const {
  return zelbrix::devicesPerHour(ends_, countingSince_, now);
}

void ProductionStation::resetCounters() {
  counts_ = {};
  ends_.clear();
  countingSince_ = QDateTime::currentDateTimeUtc();
  emit countersChanged();
}

}  // namespace zelbrix
