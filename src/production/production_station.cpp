#include "production_station.h"

#include <QDir>
#include <QFileInfo>

#include <set>

#include "production_record.h"
#include "image/image_report.h"
#include "link/port_choice.h"
#include "link/port_names.h"
#include "link/qt_serial_port.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

constexpr qint64 kHourMs = 3600 * 1000;
constexpr qint64 kLeastSpanMs = 60 * 1000;

PortRun::PortFactory serialPorts() {
  return [] { return std::make_unique<QtSerialPort>(); };
}

}  // namespace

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
    if (const auto url = parseDatabaseUrl(stored, &databaseRefused_)) {
      databaseRefused_.clear();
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

bool ProductionStation::setPorts(const QStringList& given, QString* error) {
  if (anyRunning()) {
    if (error) *error = tr("燒錄座執行中時不能變更燒錄座。");
    return false;
  }
  QStringList ports;
  for (const QString& port : given) ports << portAsGiven(port);
  const auto resolved = resolvePorts(ports, store_, error);
  if (!resolved) return false;
  QString storeError;
  if (!store_.saveStation(ports, recordFile_, &storeError)) {
    if (error) *error = tr("燒錄座無法儲存: %1").arg(storeError);
    return false;
  }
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

QString ProductionStation::portsProblem(const QStringList& ports) const {
  QStringList given;
  for (const QString& port : ports) given << portAsGiven(port);
  QString error;
  return resolvePorts(given, store_, &error) ? QString() : error;
}

QString ProductionStation::devicePathOf(const QString& port) const {
  QString error;
  const auto resolved = resolvePorts({portAsGiven(port)}, store_, &error);
  return resolved ? resolved->back().devicePath : QString();
}

QString ProductionStation::loadPorts() {
  QStringList kept;
  QStringList refused;
  std::vector<Slot> made;
  for (const QString& port : store_.stationPorts()) {
    QString reason;
    const auto resolved = resolvePorts(QStringList(kept) << port, store_, &reason);
    if (!resolved) {
      refused << reason;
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
  return refused.join(u'\n');
}

bool ProductionStation::setRecordFile(const QString& path, QString* error) {
  const QString file = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
  QString reason;
  if (!file.isEmpty() && !recordFileUsable(file, &reason)) {
    if (error) *error = tr("%1: 記錄檔無法寫入: %2").arg(QDir::toNativeSeparators(file), reason);
    return false;
  }
  if (!store_.saveStation(ports(), file, &reason)) {
    if (error) *error = tr("記錄檔的設定無法儲存: %1").arg(reason);
    return false;
  }
  recordFile_ = file;
  // Records still waiting go there too.
  records_.setFile(file);
  emit recordFileChanged();
  return true;
}

QString ProductionStation::recordPathNow() const {
  return recordFile_.isEmpty() ? dailyRecordPath(QDate::currentDate(), records_.dailyFolder()) : recordFile_;
}

bool ProductionStation::setDatabase(const QString& url, QString* error) {
  std::optional<DatabaseUrl> parsed;
  if (!url.trimmed().isEmpty() && !(parsed = parseDatabaseUrl(url, error))) return false;
  if (!store_.saveStationDatabase(parsed ? parsed->text() : QString(), error)) return false;
  databaseRefused_.clear();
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
    report.message = u"The device is busy: the editor holds it open (%1). Pick another port in the editor to "
                     u"use this one here."_s.arg(held);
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
  const QString reason = unwrittenReason();
  for (int i = 0; i < slotCount(); ++i) {
    QString& error = slots_[std::size_t(i)].recordError;
    const QString now = waiting.count(i) ? reason : QString();
    if (error == now) continue;
    error = now;
    emit slotChanged(i);
  }
  emit recordsChanged();
}

QString ProductionStation::unwrittenReason() const {
  const RecordWriter& writer = records_.writer();
  if (writer.failure().isEmpty()) return {};
  return tr("%1: %2").arg(QDir::toNativeSeparators(writer.failedPath()), writer.failure());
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
