// zelbrix-sim: a keypad controller on a pseudo-terminal, for trying the
// editor without a device. It prints the device path to open, answers the
// editor's frames at the pace of a 19200 bit/s line and logs every frame.
// With --equipment it plays the equipment a keypad drives instead.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTime>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <termios.h>
#include <unistd.h>

#include "link/line_settings.h"
#include "link/serial_port.h"
#include "sim_device.h"
#include "sim_equipment.h"
#include "sim_line.h"

using namespace Qt::StringLiterals;
using Clock = std::chrono::steady_clock;

namespace {

volatile std::sig_atomic_t stopRequested = 0;
void requestStop(int) { stopRequested = 1; }

// A byte on the line takes ten bit times (start, eight data, stop).
constexpr auto kByteTime = std::chrono::nanoseconds(10'000'000'000LL / zelbrix::kLineBitRate);
// A pause this long between bytes ends a partly received frame: shorter than
// a tick, so that a frame cut off by a stopped run is forgotten before the
// next run's frames come; long enough that a busy sender's pause in the
// middle of a frame (a writer thread that lost its CPU for tens of
// milliseconds) does not split it.
constexpr auto kFrameGap = std::chrono::milliseconds(150);
// Equipment drops what it could not make sense of once the line is quiet this long.
constexpr auto kEquipmentQuiet = std::chrono::milliseconds(100);
// Paced bytes go out in small batches: far fewer wake-ups for the same rate.
constexpr auto kBatchWait = std::chrono::milliseconds(2);

// Frames are logged with the time their first byte arrived.
bool monotonicClock = false;
Clock::time_point frameStartedAt = Clock::now();
QTime frameStartedAtWall = QTime::currentTime();
// Cleared when the log's reader has gone: the device goes on without it.
std::atomic<bool> logging{true};

// The log goes out from a thread of its own: a reader slow to take it (a
// test busy elsewhere, a terminal held) must never hold up an answer.
class LogWriter {
 public:
  LogWriter() : thread_([this] { run(); }) {}
  // Writes what is still waiting before it ends.
  ~LogWriter() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  void write(std::string line) {
    {
      const std::lock_guard lock(mutex_);
      lines_.push_back(std::move(line));
    }
    wake_.notify_one();
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return !lines_.empty() || stopping_; });
      if (lines_.empty()) return;
      std::deque<std::string> batch;
      batch.swap(lines_);
      lock.unlock();
      for (const std::string& line : batch)
        if (logging && std::fputs(line.c_str(), stdout) < 0) logging = false;
      if (logging && std::fflush(stdout) != 0) logging = false;
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::string> lines_;
  bool stopping_ = false;
  std::thread thread_;
};

std::unique_ptr<LogWriter> logWriter;

void writeLog(const std::string& line) {
  if (!logging) return;
  if (logWriter) {
    logWriter->write(line);
  } else if (std::fputs(line.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    logging = false;
  }
}

// Answers must not wait for a busy machine: the answering thread runs at a
// real-time priority where the system allows it (as root, or with an
// RLIMIT_RTPRIO), and as before where it does not.
void answerPromptly() {
  sched_param param{};
  param.sched_priority = std::max(1, sched_get_priority_min(SCHED_RR));
  pthread_setschedparam(pthread_self(), SCHED_RR, &param);
}

void logLine(const std::string& line) {
  char stamp[32];
  if (monotonicClock) {
    std::snprintf(stamp, sizeof stamp, "%.6f",
                  std::chrono::duration<double>(frameStartedAt.time_since_epoch()).count());
  } else {
    std::snprintf(stamp, sizeof stamp, "%s", qPrintable(frameStartedAtWall.toString(u"HH:mm:ss.zzz"_s)));
  }
  writeLog(std::string(stamp) + " " + line + "\n");
}

// The link the simulator made, removed on every way out.
QString linkMade;

void removeLink() {
  if (!linkMade.isEmpty() && QFileInfo(linkMade).isSymLink()) QFile::remove(linkMade);
  linkMade.clear();
}

// The flash file, written whole in a thread of its own: a rename can wait a
// second or more for the file system's journal on a busy machine, and the
// device must still answer within the tool's 40 ms.
class FlashSaver {
 public:
  explicit FlashSaver(QString path) : path_(std::move(path)), thread_([this] { run(); }) {}
  // Writes what is still pending before it ends.
  ~FlashSaver() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  // Only the newest flash is written when several come while one is saved.
  void save(const zelbrix::FlashImage& flash) {
    {
      const std::lock_guard lock(mutex_);
      pending_ = flash;
    }
    wake_.notify_one();
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return pending_ || stopping_; });
      if (!pending_) return;
      const zelbrix::FlashImage flash = *pending_;
      pending_.reset();
      lock.unlock();
      if (!write(flash)) writeLog("cannot write the flash file " + path_.toStdString() + "\n");
      lock.lock();
    }
  }
  bool write(const zelbrix::FlashImage& flash) const {
    const QString temporary = path_ + u".new"_s;
    QFile out(temporary);
    const auto& bytes = flash.bytes();
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size())) {
      return false;
    }
    out.close();
    return std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path_).constData()) == 0;
  }

  QString path_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<zelbrix::FlashImage> pending_;
  bool stopping_ = false;
  std::thread thread_;
};

[[noreturn]] void fail(const QString& message) {
  removeLink();
  logWriter.reset();
  std::fprintf(stderr, "zelbrix-sim: %s\n", qPrintable(message));
  std::exit(2);
}

int intOption(const QCommandLineParser& parser, const QString& name, int fallback) {
  if (!parser.isSet(name)) return fallback;
  bool ok = false;
  const int value = parser.value(name).toInt(&ok, 0);
  if (!ok) fail(u"--%1 needs a number, not '%2'"_s.arg(name, parser.value(name)));
  return value;
}

struct Pending {
  Clock::time_point due;
  std::uint8_t byte;
};

// The equipment's own settings and reply table from the command line.
std::optional<zelbrix::sim::EquipmentModel> equipmentFrom(const QCommandLineParser& parser) {
  const QStringList lineOptions{u"baud"_s, u"parity"_s, u"data"_s, u"stop"_s, u"reply"_s};
  if (!parser.isSet(u"equipment"_s)) {
    for (const QString& name : lineOptions)
      if (parser.isSet(name)) fail(u"--%1 is used with --equipment only"_s.arg(name));
    return std::nullopt;
  }
  for (const QString& name : {u"flash"_s, u"silent"_s, u"stop-ack-at"_s, u"reply-byte"_s, u"answer-bytes"_s,
                              u"closing-delay"_s, u"corrupt-offset"_s, u"extra-bytes"_s})
    if (parser.isSet(name)) fail(u"--%1 is the keypad's, not used with --equipment"_s.arg(name));
  zelbrix::LineSettings line;
  line.bitRate = intOption(parser, u"baud"_s, 9600);
  if (!zelbrix::isLineBitRate(line.bitRate) || zelbrix::sim::speedFor(line.bitRate) == B0)
    fail(u"--baud takes %1, not '%2'"_s.arg(zelbrix::lineBitRatesText(), parser.value(u"baud"_s)));
  const auto parity = zelbrix::parityNamed(parser.value(u"parity"_s).isEmpty() ? u"none"_s : parser.value(u"parity"_s));
  if (!parity) fail(u"--parity takes none, even or odd, not '%1'"_s.arg(parser.value(u"parity"_s)));
  line.parity = *parity;
  line.dataBits = intOption(parser, u"data"_s, 8);
  if (line.dataBits != 7 && line.dataBits != 8) fail(u"--data takes 7 or 8"_s);
  line.stopBits = intOption(parser, u"stop"_s, 1);
  if (line.stopBits != 1 && line.stopBits != 2) fail(u"--stop takes 1 or 2"_s);
  std::vector<zelbrix::sim::ReplyEntry> table;
  for (const QString& text : parser.values(u"reply"_s)) {
    QString error;
    const auto entry = zelbrix::sim::parseReplyEntry(text, &error);
    if (!entry) fail(error);
    table.push_back(*entry);
  }
  // The terminal's user's parity and data bits cannot be seen (see lineOf).
  return zelbrix::sim::EquipmentModel(line, std::move(table), false);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(u"zelbrix-sim"_s);
  QCoreApplication::setApplicationVersion(QStringLiteral(ZELBRIX_VERSION));
  QCommandLineParser parser;
  parser.setApplicationDescription(u"Simulated keypad controller on a pseudo-terminal."_s);
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addOptions({
      {u"link"_s, u"Also reach the device through a symbolic link at <path>."_s, u"path"_s},
      {u"flash"_s, u"Keep the flash in <file> (read at start, written as frames arrive)."_s, u"file"_s},
      {u"unpaced"_s, u"Send replies at once instead of at 19200 bit/s."_s},
      {u"silent"_s, u"Fault: never answer."_s},
      {u"stop-ack-at"_s, u"Fault: stop acknowledging at write frame <n> of each run."_s, u"n"_s},
      {u"reply-byte"_s, u"Fault: acknowledge with <byte> instead of 0x4B."_s, u"byte"_s},
      {u"answer-bytes"_s, u"Fault: send only the first <n> bytes of the flash."_s, u"n"_s},
      {u"closing-delay"_s, u"Fault: send the closing reply <ms> late."_s, u"ms"_s},
      {u"corrupt-offset"_s, u"Fault: change the byte at offset <n> of the flash answer."_s, u"n"_s},
      {u"extra-bytes"_s, u"Fault: send <n> more bytes after the flash answer."_s, u"n"_s},
      {u"monotonic"_s,
       u"Start each log line with the monotonic clock in seconds, with six decimals, instead of the time of day."_s},
      {u"equipment"_s, u"Play the equipment a keypad drives instead of the keypad."_s},
      {u"baud"_s, u"Equipment: its bit rate (default 9600)."_s, u"rate"_s},
      {u"parity"_s, u"Equipment: its parity, none, even or odd (default none)."_s, u"parity"_s},
      {u"data"_s, u"Equipment: its data bits, 7 or 8 (default 8)."_s, u"bits"_s},
      {u"stop"_s, u"Equipment: its stop bits, 1 or 2 (default 1)."_s, u"bits"_s},
      {u"reply"_s, u"Equipment: answer COMMAND with REPLY (text with escapes; may be given several times)."_s,
       u"COMMAND=REPLY"_s},
  });
  parser.process(app);

  zelbrix::sim::Faults faults;
  faults.silent = parser.isSet(u"silent"_s);
  faults.stopAckAtFrame = intOption(parser, u"stop-ack-at"_s, 0);
  if (parser.isSet(u"reply-byte"_s)) {
    const int byte = intOption(parser, u"reply-byte"_s, 0);
    if (byte < 0 || byte > 255)
      fail(u"--reply-byte needs a byte, 0 to 255 (0x00 to 0xFF), not '%1'"_s.arg(parser.value(u"reply-byte"_s)));
    faults.replyByte = std::uint8_t(byte);
  }
  faults.answerBytes = intOption(parser, u"answer-bytes"_s, zelbrix::kImageSize);
  faults.closingDelayMs = intOption(parser, u"closing-delay"_s, 0);
  faults.corruptOffset = intOption(parser, u"corrupt-offset"_s, -1);
  faults.extraBytes = intOption(parser, u"extra-bytes"_s, 0);
  const bool paced = !parser.isSet(u"unpaced"_s);
  monotonicClock = parser.isSet(u"monotonic"_s);
  const QString flashPath = parser.value(u"flash"_s);
  const QString linkPath = parser.value(u"link"_s);

  std::optional<zelbrix::sim::EquipmentModel> equipment = equipmentFrom(parser);
  zelbrix::sim::DeviceModel device(faults);
  device.log = logLine;
  if (!flashPath.isEmpty()) {
    QFile file(flashPath);
    if (file.exists()) {
      if (!file.open(QIODevice::ReadOnly)) fail(u"cannot read %1: %2"_s.arg(flashPath, file.errorString()));
      const QByteArray bytes = file.read(zelbrix::kImageSize);
      std::copy(bytes.begin(), bytes.end(), device.flash().bytes().begin());
    }
  }
  logWriter = std::make_unique<LogWriter>();
  std::optional<FlashSaver> saver;
  if (!flashPath.isEmpty()) {
    saver.emplace(flashPath);
    device.flashWritten = [&] { saver->save(device.flash()); };
  }

  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
    fail(u"cannot create a pseudo-terminal: %1"_s.arg(QString::fromLocal8Bit(std::strerror(errno))));
  const QString slavePath = QString::fromLocal8Bit(ptsname(master));
  // Holding the device end open keeps the terminal alive between the
  // editor's opens; raw mode keeps the line discipline off the bytes.
  const int slave = ::open(ptsname(master), O_RDWR | O_NOCTTY);
  termios raw{};
  if (slave < 0 || tcgetattr(slave, &raw) != 0) fail(u"cannot open %1"_s.arg(slavePath));
  cfmakeraw(&raw);
  cfsetispeed(&raw, B19200);
  cfsetospeed(&raw, B19200);
  // A program that opens the equipment's port without setting it up finds
  // the equipment's own settings there.
  if (equipment) zelbrix::sim::setLine(raw, equipment->settings());
  tcsetattr(slave, TCSANOW, &raw);
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);

  // A closed terminal ends the simulator as Ctrl-C does, and a log nobody
  // reads any more is given up, so that the link is always removed.
  std::signal(SIGINT, requestStop);
  std::signal(SIGTERM, requestStop);
  std::signal(SIGHUP, requestStop);
  std::signal(SIGPIPE, SIG_IGN);

  if (!linkPath.isEmpty()) {
    const QFileInfo existing(linkPath);
    if (existing.isSymLink()) QFile::remove(linkPath);
    else if (existing.exists()) fail(u"%1 exists and is not a symbolic link; not replacing it"_s.arg(linkPath));
    QFile device(slavePath);
    if (!device.link(linkPath)) fail(u"cannot make the link %1: %2"_s.arg(linkPath, device.errorString()));
    linkMade = linkPath;
  }
  writeLog("Device: " + slavePath.toStdString() + "\n");
  if (!linkPath.isEmpty()) writeLog("Link: " + linkPath.toStdString() + " -> " + slavePath.toStdString() + "\n");
  if (equipment) {
    equipment->log = logLine;
    writeLog("Equipment: " + zelbrix::lineSettingsWords(equipment->settings()).toStdString() + "\n");
    writeLog("Checked: the bit rate and stop bits its user set (a pseudo-terminal keeps no parity or data bits)\n");
    for (const QString& text : parser.values(u"reply"_s)) {
      const auto entry = zelbrix::sim::parseReplyEntry(text, nullptr);
      writeLog("Reply: " + zelbrix::sim::bothForms(entry->command) + " -> " + zelbrix::sim::bothForms(entry->reply) +
               "\n");
    }
  }

  answerPromptly();  // after the log's and the flash's threads are made: they stay as they are
  std::deque<Pending> out;
  Clock::time_point lineFreeAt = Clock::now();
  Clock::time_point lastByteAt = Clock::now();
  bool lineBlocked = false;
  while (!stopRequested) {
    const Clock::time_point now = Clock::now();
    auto wait = std::chrono::nanoseconds(std::chrono::milliseconds(200));
    if (!out.empty() && !lineBlocked)
      wait = std::max<std::chrono::nanoseconds>(kBatchWait, out.front().due - now);
    // Equipment holding bytes wakes when the line has been quiet long enough.
    if (equipment && equipment->holdsBytes())
      wait = std::min<std::chrono::nanoseconds>(
          wait, std::max<std::chrono::nanoseconds>(kBatchWait, lastByteAt + kEquipmentQuiet - now));
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait);
    const timespec timeout{time_t(seconds.count()), long((wait - seconds).count())};
    pollfd pfd{master, short(POLLIN | (lineBlocked ? POLLOUT : 0)), 0};
    const int ready = ppoll(&pfd, 1, &timeout, nullptr);
    if (ready < 0 && errno != EINTR) fail(u"poll failed"_s);

    if (ready > 0 && (pfd.revents & POLLIN)) {
      std::uint8_t buffer[4096];
      const ssize_t n = ::read(master, buffer, sizeof buffer);
      const Clock::time_point at = Clock::now();
      // Queues a reply at the line's pace, after whatever is still going out.
      auto queue = [&](const std::vector<std::uint8_t>& bytes, Clock::time_point due, std::chrono::nanoseconds pace) {
        due = std::max(due, lineFreeAt);
        for (std::uint8_t b : bytes) {
          out.push_back({due, b});
          if (paced) due += pace;
        }
        lineFreeAt = due;
      };
      if (n > 0 && equipment) {
        if (!equipment->holdsBytes()) {
          frameStartedAt = at;
          frameStartedAtWall = QTime::currentTime();
        }
        termios line{};
        tcgetattr(slave, &line);
        if (const auto reply = equipment->receive(std::span(buffer, std::size_t(n)), zelbrix::sim::lineOf(line)))
          queue(*reply, at, zelbrix::sim::characterTime(equipment->settings()));
      } else if (n > 0) {
        if (at - lastByteAt > kFrameGap) device.dropPartialFrame();
        for (ssize_t i = 0; i < n; ++i) {
          if (!device.midFrame()) {
            frameStartedAt = at;
            frameStartedAtWall = QTime::currentTime();
          }
          if (const auto reply = device.receive(buffer[i]))
            queue(reply->bytes, at + std::chrono::milliseconds(reply->delayMs), kByteTime);
        }
      }
      if (n > 0) lastByteAt = at;
    }
    if (equipment && equipment->holdsBytes() && Clock::now() - lastByteAt >= kEquipmentQuiet) equipment->quiet();

    const Clock::time_point sendNow = Clock::now();
    lineBlocked = false;
    while (!out.empty() && out.front().due <= sendNow) {
      if (::write(master, &out.front().byte, 1) != 1) {
        lineBlocked = true;  // nobody reads and the terminal's queue is full
        break;
      }
      out.pop_front();
    }
  }

  saver.reset();  // the last flash is written before the simulator ends
  logWriter.reset();
  removeLink();
  ::close(slave);
  ::close(master);
  return 0;
}
