// Ports files (--ports-from, the station's import), any bytes: a file is
// taken only as UTF-8 text without NULs that names a port; every port taken
// is written in the file as it stands, one per line that holds one, in
// order; and each leads where its text says (a path to itself, a list name
// to its device) or is refused with the reason.
#include <QCoreApplication>
#include <QStringDecoder>

#include "files/ports_file.h"
#include "fuzz_support.h"
#include "link/port_choice.h"
#include "link/port_names.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  new QCoreApplication(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString path = fuzz::scratchFile(bytes, ".ports");
  QString error;
  const auto ports = readPortsFile(path, &error);
  QFile::remove(path);

  // The lines that name a port, as a reader of the format takes them.
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8(bytes);
  const bool isText = !utf8.hasError() && !bytes.contains('\0');
  QStringList expected;
  if (isText) {
    for (const QString& line : text.split(u'\n')) {
      const QString port = line.section(u'#', 0, 0).trimmed();
      if (!port.isEmpty()) expected << port;
    }
  }
  FUZZ_CHECK(ports.has_value() == (isText && !expected.isEmpty()));
  if (!ports) {
    FUZZ_CHECK(!error.isEmpty());
    return 0;
  }
  FUZZ_CHECK(*ports == expected);

  // Resolved against settings with no [Ports] entries.
  const QString settings = fuzz::scratchFile({}, ".conf");
  {
    const PortChoiceStore store(settings);
    QStringList given;
    for (const QString& port : *ports) given << portAsGiven(port);
    if (const auto all = resolvePorts(given, store, &error)) {
      FUZZ_CHECK(all->size() == std::size_t(given.size()));
      for (std::size_t i = 0; i < all->size(); ++i) FUZZ_CHECK((*all)[i].port == given[qsizetype(i)]);
    } else {
      FUZZ_CHECK(!error.isEmpty());
    }
    for (const QString& port : *ports) {
      FUZZ_CHECK(bytes.contains(port.toUtf8()));
      const QString given = portAsGiven(port);
      const auto device = resolvePort(given, store, &error);
      if (!device) continue;
      FUZZ_CHECK(!device->contains(QChar(0)));
      if (given.contains(u'/'))
        FUZZ_CHECK(*device == given);
      else
        FUZZ_CHECK(device->startsWith(u"/dev/ttyS"_s));
    }
  }
  QFile::remove(settings);
  return 0;
}
