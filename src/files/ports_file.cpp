#include "ports_file.h"

#include <QFile>
#include <QStringDecoder>

#include "image_file.h"

using namespace Qt::StringLiterals;

namespace zelbrix {

std::optional<QStringList> readPortsFile(const QString& path, QString* error) {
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
    if (error) *error = u"not a UTF-8 text file"_s;
    return std::nullopt;
  }
  QStringList ports;
  for (QString line : text.split(u'\n')) {
    const qsizetype hash = line.indexOf(u'#');
    if (hash >= 0) line.truncate(hash);
    line = line.trimmed();
    if (!line.isEmpty()) ports << line;
  }
  if (ports.isEmpty()) {
    if (error) *error = u"it names no port"_s;
    return std::nullopt;
  }
  return ports;
}

}  // namespace zelbrix
