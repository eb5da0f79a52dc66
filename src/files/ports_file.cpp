#include "ports_file.h"

#include <QFile>
#include <QStringDecoder>

#include "image_file.h"

using namespace Qt::StringLiterals;

namespace zelbrix {

std::optional<std::vector<ListedPort>> readPortsFileLines(const QString& path, QString* error) {
  QFile file;
  qint64 size = 0;
  if (!openRegularFile(path, file, &size, error)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    if (error) *error = file.errorString();
    return std::nullopt;
  }
  std::vector<ListedPort> ports;
  int number = 0;
  for (const QByteArray& raw : bytes.split('\n')) {
    ++number;
    // A NUL never stands in text; it is how a UTF-16 file of plain letters
    // would otherwise pass for UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString line = utf8(raw);
    if (utf8.hasError() || raw.contains('\0')) {
      if (error) *error = u"not a UTF-8 text file (line %1)"_s.arg(number);
      return std::nullopt;
    }
    const qsizetype hash = line.indexOf(u'#');
    if (hash >= 0) line.truncate(hash);
    line = line.trimmed();
    if (!line.isEmpty()) ports.push_back({line, number});
  }
  if (ports.empty()) {
    if (error) *error = u"it names no port"_s;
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
