#include "test_support.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

namespace zelbrix::test {

std::optional<QString> TestPrompter::chooseFile(QFileDialog& dialog) {
  shownFilters << dialog.selectedNameFilter();
  fileDialogs << (QStringList{dialog.windowTitle()} + dialog.nameFilters()).join(u'\n');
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

QStringList TestPrompter::shownTexts() const {
  QStringList texts;
  const std::pair<const char*, const QStringList*> shown[] = {
      {"warning", &warnings},      {"warning details", &warningDetails}, {"information", &informations},
      {"error", &errors},          {"question", &questions},             {"question details", &questionDetails},
      {"save question", &saveQuestions}, {"file dialog", &fileDialogs}};
  for (const auto& [what, list] : shown)
    for (const QString& text : *list)
      if (!text.isEmpty()) texts << u"prompter %1: %2"_s.arg(QString::fromLatin1(what), text);
  return texts;
}

QStringList visibleTexts(QWidget* root) {
  QStringList texts;
  const QString window = root->objectName().isEmpty() ? QString::fromLatin1(root->metaObject()->className())
                                                      : root->objectName();
  auto add = [&](const QObject* o, const QString& what, const QString& text) {
    if (!text.isEmpty())
      texts << u"%1 %2 %3 %4: %5"_s.arg(window, QString::fromLatin1(o->metaObject()->className()), o->objectName(),
                                         what, text);
  };
  QList<QWidget*> widgets{root};
  widgets += root->findChildren<QWidget*>();
  for (QWidget* w : widgets) {
    add(w, u"title"_s, w->windowTitle());
    add(w, u"tooltip"_s, w->toolTip());
    add(w, u"accessible name"_s, w->accessibleName());
    add(w, u"accessible description"_s, w->accessibleDescription());
    add(w, u"status tip"_s, w->statusTip());
    add(w, u"what's this"_s, w->whatsThis());
    if (auto* l = qobject_cast<QLabel*>(w)) add(w, u"text"_s, l->text());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) add(w, u"text"_s, b->text());
    if (auto* g = qobject_cast<QGroupBox*>(w)) add(w, u"title"_s, g->title());
    if (auto* e = qobject_cast<QLineEdit*>(w)) add(w, u"placeholder"_s, e->placeholderText());
    if (auto* m = qobject_cast<QMenu*>(w)) add(w, u"menu title"_s, m->title());
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) add(w, u"special value"_s, s->specialValueText());
    if (auto* s = qobject_cast<QSpinBox*>(w)) add(w, u"prefix and suffix"_s, (s->prefix() + s->suffix()).trimmed());
    if (auto* d = qobject_cast<QInputDialog*>(w)) add(w, u"label"_s, d->labelText());
    if (auto* c = qobject_cast<QComboBox*>(w)) {
      for (int i = 0; i < c->count(); ++i) {
        add(w, u"item"_s, c->itemText(i));
        add(w, u"item tooltip"_s, c->itemData(i, Qt::ToolTipRole).toString());
      }
    }
    if (auto* t = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < t->count(); ++i) {
        add(w, u"tab"_s, t->tabText(i));
        add(w, u"tab tooltip"_s, t->tabToolTip(i));
      }
    }
    if (auto* list = qobject_cast<QListWidget*>(w))
      for (int i = 0; i < list->count(); ++i) {
        add(w, u"item"_s, list->item(i)->text());
        add(w, u"item tooltip"_s, list->item(i)->toolTip());
      }
    if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
      QList<QTreeWidgetItem*> items{tree->headerItem()};
      for (int i = 0; i < tree->topLevelItemCount(); ++i) items << tree->topLevelItem(i);
      for (QTreeWidgetItem* item : items)
        for (int c = 0; c < item->columnCount(); ++c) {
          add(w, u"item"_s, item->text(c));
          add(w, u"item tooltip"_s, item->toolTip(c));
        }
    }
    for (QAction* a : w->actions()) {
      add(a, u"action"_s, a->text());
      add(a, u"action tooltip"_s, a->toolTip());
      add(a, u"action status tip"_s, a->statusTip());
      if (QMenu* sub = a->menu()) add(sub, u"menu title"_s, sub->title());
    }
  }
  for (QAction* a : root->findChildren<QAction*>()) add(a, u"action"_s, a->text());
  return texts;
}

bool TestPrompter::setUpPrinter(QPrinter& printer) {
  if (onPrint) return onPrint(printer);
  ++unexpectedDialogs;
  return false;
}

WindowFixture::WindowFixture(const std::optional<QString>& code) {
  if (code) language = std::make_unique<LanguageTranslation>(*code);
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

DiskAlmostFull::DiskAlmostFull(const QString& path, qint64 bytes) {
  ::getrlimit(RLIMIT_FSIZE, &before_);
  // A write that finds no room at all raises SIGXFSZ; the write's error is enough.
  oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = before_;
  limit.rlim_cur = rlim_t(QFileInfo(path).size() + bytes);
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

void DiskAlmostFull::freed() {
  if (freed_) return;
  freed_ = true;
  ::setrlimit(RLIMIT_FSIZE, &before_);
  std::signal(SIGXFSZ, oldHandler_);
}

SmallDisk::SmallDisk(int kib) {
  const QByteArray options = "size=" + QByteArray::number(kib) + "k,mode=0755";
  if (::mount("tmpfs", QFile::encodeName(folder_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
              options.constData()) != 0) {
    error_ = u"a small file system cannot be mounted here (%1); it takes root, as in CI"_s.arg(
        QString::fromLocal8Bit(std::strerror(errno)));
    return;
  }
  mounted_ = true;
}

SmallDisk::~SmallDisk() {
  // Lazily: a file still open under it must not keep it mounted.
  if (mounted_) ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
}

void SmallDisk::fill() {
  QFile filler(folder_.filePath(u".filler"_s));
  if (!filler.open(QIODevice::Append | QIODevice::Unbuffered)) return;
  // Blocks while they go in, then byte by byte to the last one.
  const QByteArray block(4096, 'x');
  while (filler.write(block) == block.size()) {
  }
  while (filler.write("x", 1) == 1) {
  }
}

void SmallDisk::emptied() { QFile::remove(folder_.filePath(u".filler"_s)); }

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

QString ProgramRun::failureText() const { return u"exit %1\n%2\n%3"_s.arg(exitCode).arg(out, err); }

ProgramRun runProgram(const QString& program, const QStringList& arguments,
                      const std::map<QString, QString>& environment, const QString& workingDir, int timeoutMs) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const auto& [name, value] : environment) {
    if (value.isEmpty())
      env.remove(name);
    else
      env.insert(name, value);
  }
  process.setProcessEnvironment(env);
  if (!workingDir.isEmpty()) process.setWorkingDirectory(workingDir);
  process.start(program, arguments);
  ProgramRun run;
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    process.waitForFinished();
    return run;
  }
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

QString readAllOf(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  QByteArray bytes;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, qsizetype(n));
  return QString::fromUtf8(bytes);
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
