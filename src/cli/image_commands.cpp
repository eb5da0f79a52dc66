#include "image_commands.h"

#include <QJsonArray>

#include "cli_common.h"
#include "console.h"
#include "files/image_file.h"
#include "image/image_json.h"
#include "image/image_report.h"
#include "library_commands.h"
#include "link/command_library.h"

using namespace Qt::StringLiterals;

namespace zelbrix::cli {

int infoCommand(const QString& path, bool asJson) {
  FlashImage image;
  QString error;
  if (!readWholeImageFile(path, image, &error)) return fileError(path, error);
  // What the library says the keys' commands are; read only when a key
  // sends something.
  KeyLibraryNames names;
  if (anyKeySends(image)) names = keyLibraryNames(*loadedLibrary(), image);
  if (!asJson) {
    say(stdout, infoText(image, names.lines));
    return kExitOk;
  }
  QJsonObject info = infoJson(image);
  QJsonArray keys = info.value(u"keys"_s).toArray();
  for (qsizetype key = 0; key < keys.size() && key < qsizetype(names.objects.size()); ++key) {
    if (names.objects[std::size_t(key)].isEmpty()) continue;
    QJsonObject object = keys[key].toObject();
    object[u"library"_s] = names.objects[std::size_t(key)];
    keys[key] = object;
  }
  info[u"keys"_s] = keys;
  say(stdout, json(info, QJsonDocument::Indented));
  return kExitOk;
}

int diffCommand(const QString& pathA, const QString& pathB, bool asJson) {
  FlashImage a;
  FlashImage b;
  QString error;
  if (!readWholeImageFile(pathA, a, &error)) return fileError(pathA, error);
  if (!readWholeImageFile(pathB, b, &error)) return fileError(pathB, error);
  const auto differences = differingBytes(a, b);
  say(stdout, asJson ? json(diffJson(differences), QJsonDocument::Indented) : diffText(differences));
  return differences.empty() ? kExitOk : kExitFailed;
}

}  // namespace zelbrix::cli
