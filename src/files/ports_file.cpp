#include "ports_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>

#include "image_file.h"

using namespace Qt::StringLiterals;

namespace zelbrix {

namespace {

// In the installed translation: the window's language, English for the
// command line (which installs none).
struct PortsFileText {
  Q_DECLARE_TR_FUNCTIONS(zelbrix::PortsFileText)
};

// The first line (from 1) that is no UTF-8 text or holds a NUL.
int firstLineThatIsNoText(const QByteArray& bytes) {
  int number = 0;
  for (const QByteArray& line : bytes.split('\n')) {
    ++number;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(line);
    if (utf8.hasError() || decoded.contains(QChar(0))) return number;
  }
  return number;
}

}  // namespace

std::optional<std::vector<ListedPort>> readPortsFileLines(const QString& path, QString* error) {
  QFile file;
  qint64 size = 0;
  if (!openRegularFile(path, file, &size, error)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    if (error) *error = file.errorString();
    return std::nullopt;
  }
  // A NUL never stands in text; it is how a UTF-16 file of plain letters
  // would otherwise pass for UTF-8.
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8(bytes);
  if (utf8.hasError() || bytes.contains('\0')) {
    if (error) *error = PortsFileText::tr("not a UTF-8 text file (line %1)").arg(firstLineThatIsNoText(bytes));
    return std::nullopt;
  }
  std::vector<ListedPort> ports;
  int number = 0;
  for (QString line : text.split(u'\n')) {
    ++number;
    const qsizetype hash = line.indexOf(u'#');
    if (hash >= 0) line.truncate(hash);
    line = line.trimmed();
    if (!line.isEmpty()) ports.push_back({line, number});
  }
  if (ports.empty()) {
    if (error) *error = PortsFileText::tr("it names no port");
    return std::nullopt;
  }
  return ports;
}

std::optional<QStringList> readPortsFile(const QString& path, QString* error) {
  const auto listed = readPortsFileLines(path, error);
  if (!listed) return std::nullopt;
  QStringList ports;
  for (const ListedPort& port : *listed) ports << port.port;
  return ports;
}

}  // namespace zelbrix
