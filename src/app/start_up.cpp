/*
 * Turns the command line into an EditorArguments and does nothing else: it prints nothing and
 * opens no file, and the caller acts on the result's action. The checks run in a fixed order, and
 * the first one that settles the action returns: syntax, help, version, number of files, language.
 * The image path and the station flag are filled in only when all of these have passed.
 */
#include "start_up.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include "language.h"

using namespace Qt::StringLiterals;

namespace zelbrix {

EditorArguments parseEditorArguments(const QStringList& arguments) {
  QCommandLineParser parser;
  const QCommandLineOption help({u"h"_s, u"help"_s}, u"Shows this help."_s);
  const QCommandLineOption version({u"v"_s, u"version"_s}, u"Shows the version."_s);
  const QCommandLineOption station(u"station"_s, u"Opens the production station."_s);
  const QCommandLineOption language(u"lang"_s, u"The language of the window's texts."_s, u"LANG"_s);
  parser.addOptions({help, version, station, language});

  EditorArguments result;
  // parse() only reports an error, where process() would print it and end the program. An unknown
  // option is an error even beside --help.
  if (!parser.parse(arguments)) {
    result.action = EditorArguments::UsageError;
    result.message = parser.errorText();
    return result;
  }
  // Tested before the files are counted, so "--help a.232 b.232" still shows the help.
  if (parser.isSet(help)) {
    result.action = EditorArguments::ShowHelp;
    result.message =
        u"Usage: zelbrix [FILE]\n"
        u"       zelbrix --station [IMAGE]\n"
        u"Edits ZELBRIX keypad controller images (.232, .IR), programs them into a device and reads them back.\n"
        u"\n"
        u"  FILE           an image file to open at start-up, as File > Open does\n"
        u"  --station      opens the production station (many devices at once, one slot each)\n"
        u"                 instead of the editor, with IMAGE loaded when given\n"
        u"  --lang LANG    the language of the window's texts for this start: zh_TW (the\n"
        u"                 designed Chinese and English texts) or en (English); without it\n"
        u"                 the choice of View > Language holds, else zh_TW\n"
        u"  -h, --help     shows this help\n"
        u"  -v, --version  shows the version\n"_s;
    return result;
  }
  if (parser.isSet(version)) {
    result.action = EditorArguments::ShowVersion;
    return result;
  }
  const QStringList files = parser.positionalArguments();
  if (files.size() > 1) {
    result.action = EditorArguments::UsageError;
    result.message = u"only one image file can be opened, %1 were given"_s.arg(files.size());
    return result;
  }
  if (parser.isSet(language)) {
    const QString typed = parser.value(language);
    // Holds what languageCode() made of the typed text. Without --lang it stays empty.
    result.language = languageCode(typed);
    if (!result.language) {
      result.action = EditorArguments::UsageError;
      // Both values go into one arg() call, so a typed "%2" is shown as typed and not replaced by
      // the list.
      result.message = u"unknown language '%1'; the languages are: %2"_s.arg(typed, languageCodes().join(u", "_s));
      return result;
    }
  }
  // Resolved against the working folder of this moment; whether the file exists is not checked
  // here.
  if (!files.isEmpty()) result.imagePath = QFileInfo(files.constFirst()).absoluteFilePath();
  result.station = parser.isSet(station);
  return result;
}

}  // namespace zelbrix
