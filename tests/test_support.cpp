#include "test_support.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace zelbrix::test {

std::optional<QString> TestPrompter::chooseFile(QFileDialog& dialog) {
  shownFilters << dialog.selectedNameFilter();
  if (!filterChoices.empty()) {
    dialog.selectNameFilter(filterChoices.front());
    filterChoices.pop_front();
  }
  if (fileAnswers.empty()) {
    ++unexpectedDialogs;
    return std::nullopt;
  }
  const bool chosen = fileAnswers.front().has_value();
  const QString path = fileAnswers.front().value_or(QString());
  fileAnswers.pop_front();
  return chosen ? std::optional<QString>(path) : std::nullopt;
}

void TestPrompter::runModal(QDialog& dialog) {
  dialog.show();
  if (onModal) onModal(dialog);
  else ++unexpectedDialogs;
  if (dialog.isVisible()) dialog.hide();
}

void TestPrompter::warning(const QString& text, const QString& details) {
  warnings << text;
  warningDetails << details;
}

void TestPrompter::inform(const QString& text) { informations << text; }

void TestPrompter::error(const QString& message) { errors << message; }

bool TestPrompter::ask(const QString& text, const QString& details) {
  questions << text;
  questionDetails << details;
  if (whileAsking) whileAsking();
  if (answers.empty()) {
    ++unexpectedDialogs;
    return false;
  }
  const bool yes = answers.front();
  answers.pop_front();
  return yes;
}

SaveAnswer TestPrompter::askToSave(const QString& text) {
  saveQuestions << text;
  if (saveAnswers.empty()) {
    ++unexpectedDialogs;
    return SaveAnswer::Cancel;
  }
  const SaveAnswer answer = saveAnswers.front();
  saveAnswers.pop_front();
  return answer;
}

bool TestPrompter::setUpPrinter(QPrinter& printer) {
  if (onPrint) return onPrint(printer);
  ++unexpectedDialogs;
  return false;
}

WindowFixture::WindowFixture() {
  qputenv("ZELBRIX_SYSROOT", QFile::encodeName(dir.filePath(u"system"_s)));
  store = std::make_unique<PortChoiceStore>(settingsPath());
}

TForm1& WindowFixture::open() {
  window = std::make_unique<TForm1>(prompter, *store, port);
  return *window;
}

bool dragAndDrop(QWidget* target, const QMimeData& data) {
  const QPoint at(3, 3);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &move);
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
  QCoreApplication::processEvents();  // the open follows the drop
  return drop.isAccepted();
}

void answerAs(FakeSerialPort& port, sim::DeviceModel& device) {
  port.setDevice([&device](std::uint8_t byte) {
    const auto reply = device.receive(byte);
    return reply ? reply->bytes : std::vector<std::uint8_t>{};
  });
}

FlashImage patternImage(std::uint8_t seed) {
  FlashImage image;
  for (int i = 0; i < kImageSize; ++i) image[i] = std::uint8_t(i * 37 + seed + (i >> 8));
  return image;
}

FlashImage typicalImage() {
  FlashImage image;
  image.at(0, kBaudReloadOffset) = 253;
  image.at(0, kPconOffset) = kPconDoubleRate;
  image.at(0, kParityIndexOffset) = kParityEven;
  image.at(0, kSconOffset) = kScon9Bit;
  image.at(0, kModeFlagsOffset) = 0xC0 | FlagAscii | FlagSevenBits | FlagTwoStopBits | FlagInfrared;
  image.copySharedToKeyBlocks();
  const QByteArray hello = "Hello!";
  for (int i = 0; i < hello.size(); ++i) image.at(0, kKeyDataOffset + i) = std::uint8_t(hello[i]);
  image.at(0, kSendCountOffset) = 5;
  image.at(0, kRelayLinkOffset) = 1;
  const std::uint8_t edges[] = {0x1F, 0x20, 0x7E, 0x7F, 0xFF};
  for (int i = 0; i < 5; ++i) image.at(4, kKeyDataOffset + i) = edges[i];
  image.at(4, kSendCountOffset) = 5;
  image.at(4, kRelayLinkOffset) = 4;
  image.at(8, kSendCountOffset) = 112;
  image.at(8, kRelayLinkOffset) = 9;
  return image;
}

QByteArray bytesOf(const FlashImage& image) {
  return QByteArray(reinterpret_cast<const char*>(image.bytes().data()), kImageSize);
}

QByteArray readAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("cannot write a fixture file");
}

PtyPair::PtyPair() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) qFatal("no pseudo-terminal");
  devicePath_ = QString::fromLocal8Bit(ptsname(master_));
  // Held open so that the terminal survives the editor's close and reopen.
  slave_ = ::open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios raw{};
  tcgetattr(slave_, &raw);
  cfmakeraw(&raw);
  tcsetattr(slave_, TCSANOW, &raw);
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyPair::~PtyPair() { hangUp(); }

void PtyPair::hangUp() {
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
  slave_ = master_ = -1;
}

void PtyPair::setSize(int columns, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  ::ioctl(master_, TIOCSWINSZ, &size);
}

QString missingDevice() {
  return u"/tmp/zelbrix-no-such-device-%1"_s.arg(QCoreApplication::applicationPid());
}

QString CliRun::failure() const { return u"exit %1\n%2\n%3"_s.arg(exitCode).arg(out, err); }

CliRun runCli(const QStringList& arguments, const QString& folder, const QList<std::pair<QString, QString>>& variables) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const auto& [name, value] : variables) env.insert(name, value);
  process.setProcessEnvironment(env);
  process.setWorkingDirectory(folder);
  process.start(QStringLiteral(ZELBRIX_CLI_PATH), arguments);
  CliRun result;
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished();
    return result;
  }
  result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  result.out = QString::fromUtf8(process.readAllStandardOutput());
  result.err = QString::fromUtf8(process.readAllStandardError());
  return result;
}

QString runTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    qWarning("%s failed (Debian package poppler-utils): %s", qPrintable(program),
             qPrintable(process.errorString() + u" "_s + QString::fromUtf8(process.readAllStandardError())));
    return {};
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

QString bare(const QString& text) {
  QString out;
  for (QChar c : text.normalized(QString::NormalizationForm_KC))
    if (!c.isSpace()) out += c;
  return out;
}

QString pdfText(const QString& path, int page) {
  const QString number = QString::number(page);
  return bare(runTool(u"pdftotext"_s, {u"-layout"_s, u"-f"_s, number, u"-l"_s, number, path, u"-"_s}));
}

double processCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void PtyPair::send(std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) done += std::size_t(n);
    else QTest::qWait(1);
  }
  tcdrain(master_);
}

std::vector<std::uint8_t> PtyPair::receive(int waitMs) {
  std::vector<std::uint8_t> bytes;
  QElapsedTimer timer;
  timer.start();
  for (;;) {
    std::uint8_t buffer[4096];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n > 0) {
      bytes.insert(bytes.end(), buffer, buffer + n);
      continue;
    }
    if (timer.elapsed() >= waitMs) break;
    pollfd pfd{master_, POLLIN, 0};
    ::poll(&pfd, 1, 5);
  }
  return bytes;
}

SimProcess::SimProcess(const QStringList& arguments) {
  process_.setProgram(QStringLiteral(ZELBRIX_SIM_PATH));
  process_.setArguments(arguments);
  process_.setProcessChannelMode(QProcess::MergedChannels);
  process_.start();
  if (!process_.waitForStarted(5000)) return;
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 5000 && !output_.contains(u'\n')) {
    process_.waitForReadyRead(100);
    output_ += QString::fromUtf8(process_.readAll());
  }
  for (const QString& line : output_.split(u'\n')) {
    if (line.startsWith(u"Device: "_s)) devicePath_ = line.mid(8).trimmed();
  }
}

SimProcess::~SimProcess() { stop(); }

QString SimProcess::output() {
  process_.waitForReadyRead(50);
  output_ += QString::fromUtf8(process_.readAll());
  return output_;
}

void SimProcess::stop() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.terminate();
  if (!process_.waitForFinished(3000)) process_.kill();
  process_.waitForFinished(1000);
  output_ += QString::fromUtf8(process_.readAll());
}

}  // namespace zelbrix::test
