#include "library_reader.h"

#include <QCoreApplication>
#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>

#include "line_settings.h"

using namespace Qt::StringLiterals;

namespace zelbrix {

// The library's reports for people, in the installed translation: the
// window's language, English for the command line (which installs none).
struct LibraryReaderText {
  Q_DECLARE_TR_FUNCTIONS(zelbrix::LibraryText)
};
namespace {

constexpr int kFormat = 1;
constexpr int kIdMax = 64;
constexpr int kTextMax = 1000;
// Wider fields than this carry no value a key could hold.
constexpr int kWidthMax = 8;

// ---------------------------------------------------------------- positions

// Where each value of a document stands, by its path ("commands[2].bytes"),
// and its key's offset for a member. Runs over text Qt has already read as
// JSON, so it only has to find its way. A shallow one keeps only the top
// object's members and each command's place (what a file that reads needs);
// a full one keeps every value (for a fault, or to edit the file).
struct Span {
  qsizetype begin = -1;
  qsizetype end = -1;
  qsizetype key = -1;
};

class Positions {
 public:
  enum Depth { Shallow, Full };
  Positions(const QByteArray& text, Depth depth) : t_(text), full_(depth == Full) {
    blank();
    value(QString(), -1, 0);
  }
  QHash<QString, Span> spans;
  // Keys given twice in one object: the path of the second and its offset
  // (only a full one finds them).
  std::vector<std::pair<QString, qsizetype>> duplicates;
  // The members of every object, counted: fewer in Qt's reading means a key
  // was given twice.
  qsizetype members = 0;

 private:
  void blank() {
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r')) ++i_;
  }
  void skipString() {
    ++i_;
    while (i_ < t_.size() && t_[i_] != '"') i_ += t_[i_] == '\\' ? 2 : 1;
    ++i_;
  }
  QString key() {
    const qsizetype begin = i_;
    skipString();
    const QByteArray raw = t_.mid(begin, i_ - begin);
    if (!raw.contains('\\')) return QString::fromUtf8(raw.mid(1, raw.size() - 2));
    return QJsonDocument::fromJson("[" + raw + "]").array().at(0).toString();
  }
  // Depth 0 is the file's object, 1 its members, 2 each command.
  void value(const QString& path, qsizetype keyAt, int depth) {
    const bool keep = full_ || depth <= 2;
    Span span{i_, -1, keyAt};
    if (i_ >= t_.size()) return;
    const char c = t_[i_];
    if (c == '{') {
      ++i_;
      blank();
      QSet<QString> seen;
      while (i_ < t_.size() && t_[i_] != '}') {
        const qsizetype at = i_;
        ++members;
        QString member;
        if (full_ || depth + 1 <= 2) {
          const QString name = key();
          member = path.isEmpty() ? name : path + u'.' + name;
          if (full_ && seen.contains(name)) duplicates.emplace_back(member, at);
          if (full_) seen.insert(name);
        } else {
          skipString();
        }
        blank();
        ++i_;  // the colon
        blank();
        value(member, at, depth + 1);
        blank();
        if (i_ < t_.size() && t_[i_] == ',') ++i_;
        blank();
      }
      ++i_;
    } else if (c == '[') {
      ++i_;
      blank();
      int index = 0;
      while (i_ < t_.size() && t_[i_] != ']') {
        value(full_ || depth + 1 <= 2 ? u"%1[%2]"_s.arg(path).arg(index) : QString(), -1, depth + 1);
        ++index;
        blank();
        if (i_ < t_.size() && t_[i_] == ',') ++i_;
        blank();
      }
      ++i_;
    } else if (c == '"') {
      skipString();
    } else {
      while (i_ < t_.size() && !QByteArrayView(",]} \t\r\n").contains(t_[i_])) ++i_;
    }
    span.end = i_;
    // A second key of the same name keeps the first one's place.
    if (keep && !spans.contains(path)) spans.insert(path, span);
  }

  const QByteArray& t_;
  const bool full_;
  qsizetype i_ = 0;
};

// The members of every object of a value, as Qt read them.
qsizetype membersOf(const QJsonValue& value) {
  qsizetype count = 0;
  if (value.isObject()) {
    const QJsonObject object = value.toObject();
    count += object.size();
    for (auto it = object.begin(); it != object.end(); ++it) count += membersOf(it.value());
  } else if (value.isArray()) {
    for (const QJsonValue& item : value.toArray()) count += membersOf(item);
  }
  return count;
}

LibraryIssue issueAt(const QByteArray& text, qsizetype offset, const QString& reason) {
  offset = std::clamp<qsizetype>(offset, 0, text.size());
  LibraryIssue issue;
  issue.reason = reason;
  qsizetype lineStart = 0;
  for (qsizetype i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++issue.line;
      lineStart = i + 1;
    }
  }
  // Characters, not bytes: the lead bytes of UTF-8 sequences.
  for (qsizetype i = lineStart; i < offset; ++i)
    if ((std::uint8_t(text[i]) & 0xC0) != 0x80) ++issue.column;
  return issue;
}

// ---------------------------------------------------------------- reading

struct Fault {
  qsizetype offset = 0;
  QString reason;
};

// A place in the document: its path for positions and the words a message
// names it by (a command by its id). Both are made only for a message: a
// field is its parent's member or item, and lives no longer than it.
struct Field {
  const Field* parent = nullptr;
  QString name;          // a member's
  qsizetype index = -1;  // an item's
  QString label;         // the words for this place and what is inside it
  Field member(const QString& member) const { return {this, member, -1, {}}; }
  Field item(qsizetype at) const { return {this, {}, at, {}}; }
  QString path() const { return spelt(false); }
  QString words() const { return spelt(true); }

 private:
  QString spelt(bool asWords) const {
    if (asWords && !label.isEmpty()) return label;
    const QString above = parent ? parent->spelt(asWords) : QString();
    if (index >= 0) return above + u'[' + QString::number(index) + u']';
    if (name.isEmpty()) return above;
    return above.isEmpty() ? name : above + u'.' + name;
  }
};

const QRegularExpression& idPattern() {
  static const QRegularExpression pattern(u"^[a-z0-9]+(-[a-z0-9]+)*$"_s);
  return pattern;
}
const QRegularExpression& parameterPattern() {
  static const QRegularExpression pattern(u"^[A-Za-z0-9_-]+$"_s);
  return pattern;
}

class Reader {
 public:
  Reader(const QByteArray& text, const Positions& positions) : text_(text), shallow_(positions) {}

  LibraryFamily family(const QJsonObject& root) {
    LibraryFamily family;
    const Field top;
    attempt([&] {
      onlyFields(root, top,
                 {u"$schema"_s, u"format"_s, u"id"_s, u"maker"_s, u"family"_s, u"models"_s, u"category"_s, u"line"_s,
                  u"cable"_s, u"source"_s, u"notes"_s, u"commands"_s});
    });
    attempt([&] {
      const QJsonValue format = need(root, top, u"format"_s, u"; a library file starts with \"format\": 1"_s);
      if (!format.isDouble() || format.toDouble() != kFormat)
        fail(top.member(u"format"_s), LibraryReaderText::tr("%1 is not a format this program reads (it reads %2)")
                                          .arg(format.isDouble() ? QString::number(format.toDouble()) : u"this"_s)
                                          .arg(kFormat));
    });
    attempt([&] { family.id = id(root, top, u"id"_s); });
    attempt([&] { family.maker = text(root, top, u"maker"_s, true); });
    attempt([&] { family.family = text(root, top, u"family"_s, true); });
    attempt([&] { family.models = texts(root, top, u"models"_s); });
    attempt([&] {
      const Field field = top.member(u"category"_s);
      const QJsonValue value = need(root, top, u"category"_s);
      const auto category = categoryNamed(value.toString());
      if (!value.isString() || !category)
        fail(field, LibraryReaderText::tr("must be projector, display, switcher, amplifier, camera or other"));
      family.category = *category;
    });
    attempt([&] { family.lines = lines(root, top); });
    attempt([&] {
      if (!root.contains(u"cable"_s)) return;
      const auto cable = cableNamed(root.value(u"cable"_s).toString());
      if (!root.value(u"cable"_s).isString() || !cable) fail(top.member(u"cable"_s), LibraryReaderText::tr("must be straight or null-modem"));
      family.cable = cable;
    });
    attempt([&] {
      const auto source = this->source(root, top, true);
      if (source) family.source = *source;
    });
    attempt([&] { family.notes = text(root, top, u"notes"_s, false); });
    attempt([&] {
      const QJsonValue commands = need(root, top, u"commands"_s);
      const Field field = top.member(u"commands"_s);
      if (!commands.isArray() || commands.toArray().isEmpty()) fail(field, LibraryReaderText::tr("must be an array of one or more commands"));
      const QJsonArray items = commands.toArray();
      QHash<QString, qsizetype> ids;
      for (qsizetype i = 0; i < items.size(); ++i) {
        Field at = field.item(i);
        const QString given = items[i].toObject().value(u"id"_s).toString();
        if (idPattern().match(given).hasMatch()) at.label = given;
        attempt([&] {
          LibraryCommand command = this->command(items[i], at);
          const LibraryIssue place = placeOf(at);
          command.line = place.line;
          command.column = place.column;
          if (ids.contains(command.id))
            fail(at.member(u"id"_s), LibraryReaderText::tr("is also the id of commands[%1]; ids are unique in a file").arg(ids.value(command.id)));
          ids.insert(command.id, i);
          family.commands.push_back(std::move(command));
        });
      }
    });
    return family;
  }

  std::vector<LibraryIssue> issues;

 private:
  template <class F>
  void attempt(F&& part) {
    try {
      part();
    } catch (const Fault& fault) {
      issues.push_back(issueAt(text_, fault.offset, fault.reason));
    }
  }

  // Where a command stands, for the messages that name its line.
  LibraryIssue placeOf(const Field& command) const {
    if (lineStarts_.empty()) {
      lineStarts_.push_back(0);
      for (qsizetype i = 0; i < text_.size(); ++i)
        if (text_[i] == '\n') lineStarts_.push_back(i + 1);
    }
    const qsizetype offset = shallow_.spans.value(command.path()).begin;
    const auto line = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset) - 1;
    LibraryIssue place;
    place.line = int(line - lineStarts_.begin()) + 1;
    for (qsizetype i = *line; i < offset; ++i)
      if ((std::uint8_t(text_[i]) & 0xC0) != 0x80) ++place.column;
    return place;
  }

  qsizetype offsetOf(const Field& field, bool key = false) const {
    // Every value's place is found only once there is a fault to place.
    if (!full_) full_.emplace(text_, Positions::Full);
    // A field that is not there is placed at the object that lacks it.
    QString path = field.path();
    while (true) {
      const auto it = full_->spans.constFind(path);
      if (it != full_->spans.constEnd()) return key && it->key >= 0 ? it->key : it->begin;
      if (path.isEmpty()) return 0;
      const qsizetype cut = std::max(path.lastIndexOf(u'.'), path.lastIndexOf(u'['));
      path = cut < 0 ? QString() : path.left(cut);
    }
  }

  [[noreturn]] void fail(const Field& field, const QString& why, bool atKey = false) const {
    const QString words = field.words();
    throw Fault{offsetOf(field, atKey), words.isEmpty() ? why : words + u": "_s + why};
  }

  void onlyFields(const QJsonObject& object, const Field& at, const QStringList& known) const {
    for (auto it = object.begin(); it != object.end(); ++it)
      if (!known.contains(it.key())) fail(at.member(it.key()), LibraryReaderText::tr("is not a field here (misspelt?)"), true);
  }

  QJsonValue need(const QJsonObject& object, const Field& at, const QString& name, const QString& hint = {}) const {
    if (!object.contains(name)) {
      const Field field = at.member(name);
      throw Fault{offsetOf(at), field.words() + LibraryReaderText::tr(" is missing") + hint};
    }
    return object.value(name);
  }

  QString text(const QJsonObject& object, const Field& at, const QString& name, bool required) const {
    if (!required && !object.contains(name)) return {};
    const QJsonValue value = need(object, at, name);
    const QString given = value.toString();
    if (!value.isString() || given.trimmed().isEmpty()) fail(at.member(name), LibraryReaderText::tr("must be a text that is not empty"));
    if (given.size() > kTextMax) fail(at.member(name), LibraryReaderText::tr("is longer than %1 characters").arg(kTextMax));
    return given;
  }

  QStringList texts(const QJsonObject& object, const Field& at, const QString& name) const {
    if (!object.contains(name)) return {};
    const Field field = at.member(name);
    const QJsonValue value = object.value(name);
    if (!value.isArray()) fail(field, LibraryReaderText::tr("must be an array of texts"));
    QStringList out;
    const QJsonArray items = value.toArray();
    for (qsizetype i = 0; i < items.size(); ++i) {
      if (!items[i].isString() || items[i].toString().trimmed().isEmpty())
        fail(field.item(i), LibraryReaderText::tr("must be a text that is not empty"));
      out << items[i].toString();
    }
    return out;
  }

  QString id(const QJsonObject& object, const Field& at, const QString& name) const {
    const QJsonValue value = need(object, at, name);
    const QString given = value.toString();
    if (!value.isString() || given.size() > kIdMax || !idPattern().match(given).hasMatch())
      fail(at.member(name),
           LibraryReaderText::tr("must be lower-case letters and digits in words joined by '-' (\"power-on\"), at most %1").arg(kIdMax));
    return given;
  }

  int integer(const QJsonValue& value, const Field& field, int min, int max) const {
    const double number = value.toDouble();
    if (!value.isDouble() || number != std::floor(number) || number < min || number > max)
      fail(field, LibraryReaderText::tr("must be a whole number from %1 to %2").arg(min).arg(max));
    return int(number);
  }

  // A parameter's value: a whole number, or one written as in the maker's
  // tables, "0xA1".
  int value(const QJsonValue& value, const Field& field, int min, int max) const {
    if (value.isString() && value.toString().startsWith(u"0x"_s, Qt::CaseInsensitive)) {
      bool number = false;
      const int given = value.toString().mid(2).toInt(&number, 16);
      if (!number || given < min || given > max)
        fail(field, LibraryReaderText::tr("must be a whole number from %1 to %2 (0x%3 to 0x%4)").arg(min).arg(max).arg(min, 0, 16).arg(max, 0, 16));
      return given;
    }
    return integer(value, field, min, max);
  }

  std::optional<LibrarySource> source(const QJsonObject& object, const Field& at, bool required) const {
    if (!required && !object.contains(u"source"_s)) return std::nullopt;
    const Field field = at.member(u"source"_s);
    const QJsonValue value = need(object, at, u"source"_s, LibraryReaderText::tr(" (the maker's document: title, section, url)"));
    if (!value.isObject()) fail(field, LibraryReaderText::tr("must be an object with title, section and url"));
    const QJsonObject given = value.toObject();
    onlyFields(given, field, {u"title"_s, u"section"_s, u"url"_s});
    return LibrarySource{text(given, field, u"title"_s, true), text(given, field, u"section"_s, false),
                         text(given, field, u"url"_s, false)};
  }

  LineSettings lineOf(const QJsonValue& value, const Field& field) const {
    if (!value.isObject()) fail(field, LibraryReaderText::tr("must be an object with bit_rate, parity, data_bits and stop_bits"));
    const QJsonObject given = value.toObject();
    onlyFields(given, field, {u"bit_rate"_s, u"parity"_s, u"data_bits"_s, u"stop_bits"_s});
    LineSettings line;
    line.bitRate = integer(need(given, field, u"bit_rate"_s), field.member(u"bit_rate"_s), 1, 10000000);
    if (!isLibraryBitRate(line.bitRate))
      fail(field.member(u"bit_rate"_s), LibraryReaderText::tr("%1 is not a bit rate RS-232 equipment uses").arg(line.bitRate));
    const auto parity = parityNamed(need(given, field, u"parity"_s).toString());
    if (!parity) fail(field.member(u"parity"_s), LibraryReaderText::tr("must be none, even or odd"));
    line.parity = *parity;
    line.dataBits = integer(need(given, field, u"data_bits"_s), field.member(u"data_bits"_s), 5, 8);
    line.stopBits = integer(need(given, field, u"stop_bits"_s), field.member(u"stop_bits"_s), 1, 2);
    return line;
  }

  std::vector<LineSettings> lines(const QJsonObject& root, const Field& top) const {
    const Field field = top.member(u"line"_s);
    const QJsonValue value = need(root, top, u"line"_s);
    if (value.isObject()) return {lineOf(value, field)};
    if (!value.isArray() || value.toArray().isEmpty())
      fail(field, LibraryReaderText::tr("must be the line settings, or an array of them (the maker's first)"));
    std::vector<LineSettings> out;
    const QJsonArray items = value.toArray();
    for (qsizetype i = 0; i < items.size(); ++i) {
      const LineSettings line = lineOf(items[i], field.item(i));
      if (std::ranges::find(out, line) != out.end()) fail(field.item(i), LibraryReaderText::tr("is given twice"));
      out.push_back(line);
    }
    return out;
  }

  LibraryParameter parameter(const QJsonValue& value, const Field& field) const {
    if (!value.isObject()) fail(field, LibraryReaderText::tr("must be an object with name and encoding"));
    const QJsonObject given = value.toObject();
    onlyFields(given, field, {u"name"_s, u"encoding"_s, u"width"_s, u"align"_s, u"min"_s, u"max"_s, u"values"_s});
    LibraryParameter parameter;
    parameter.name = need(given, field, u"name"_s).toString();
    if (!parameterPattern().match(parameter.name).hasMatch())
      fail(field.member(u"name"_s), LibraryReaderText::tr("must be letters, digits, '_' and '-' (as it is written in {name})"));
    const auto encoding = encodingNamed(need(given, field, u"encoding"_s).toString());
    if (!encoding) fail(field.member(u"encoding"_s), LibraryReaderText::tr("must be byte, decimal, hex or hex-lower"));
    parameter.encoding = *encoding;
    if (parameter.encoding == ParameterEncoding::Byte) {
      if (given.contains(u"width"_s) && integer(given.value(u"width"_s), field.member(u"width"_s), 1, 1) != 1)
        fail(field.member(u"width"_s), LibraryReaderText::tr("a byte is one byte wide"));
    } else {
      parameter.width = integer(need(given, field, u"width"_s, LibraryReaderText::tr(" (how many characters the value takes)")),
                                field.member(u"width"_s), 1, kWidthMax);
    }
    if (given.contains(u"align"_s)) {
      const QString align = given.value(u"align"_s).toString();
      if (parameter.encoding != ParameterEncoding::Decimal)
        fail(field.member(u"align"_s), LibraryReaderText::tr("only a decimal value is aligned"));
      if (align != u"left"_s && align != u"right"_s) fail(field.member(u"align"_s), LibraryReaderText::tr("must be left or right"));
      parameter.alignLeft = align == u"left"_s;
    }
    const int largest = parameter.encodingMax();
    const bool named = given.contains(u"values"_s);
    const bool ranged = given.contains(u"min"_s) || given.contains(u"max"_s);
    if (named == ranged)
      fail(field, LibraryReaderText::tr("needs either values (named values) or min and max (a range), not both"));
    if (ranged) {
      parameter.min = this->value(need(given, field, u"min"_s), field.member(u"min"_s), 0, largest);
      parameter.max = this->value(need(given, field, u"max"_s), field.member(u"max"_s), 0, largest);
      if (parameter.min > parameter.max) fail(field.member(u"max"_s), LibraryReaderText::tr("is below min"));
    } else {
      const Field list = field.member(u"values"_s);
      const QJsonValue values = given.value(u"values"_s);
      if (!values.isArray() || values.toArray().isEmpty()) fail(list, LibraryReaderText::tr("must be an array of one or more {name, value}"));
      const QJsonArray items = values.toArray();
      for (qsizetype i = 0; i < items.size(); ++i) {
        const Field at = list.item(i);
        if (!items[i].isObject()) fail(at, LibraryReaderText::tr("must be an object with name and value"));
        const QJsonObject item = items[i].toObject();
        onlyFields(item, at, {u"name"_s, u"value"_s});
        NamedValue namedValue{text(item, at, u"name"_s, true),
                              this->value(need(item, at, u"value"_s), at.member(u"value"_s), 0, largest)};
        for (const NamedValue& earlier : parameter.values) {
          if (earlier.name.compare(namedValue.name, Qt::CaseInsensitive) == 0) fail(at.member(u"name"_s), LibraryReaderText::tr("is given twice"));
          if (earlier.value == namedValue.value) fail(at.member(u"value"_s), LibraryReaderText::tr("is also %1's value").arg(earlier.name));
        }
        parameter.values.push_back(namedValue);
      }
    }
    return parameter;
  }

  std::vector<TemplatePiece> pieces(const QString& text, const Field& field,
                                    const std::vector<LibraryParameter>& parameters) const {
    TemplateError error;
    const auto compiled = compileTemplate(
        text,
        [&](const QString& name) {
          for (std::size_t i = 0; i < parameters.size(); ++i)
            if (parameters[i].name == name) return int(i);
          return -1;
        },
        &error);
    if (!compiled) fail(field, error.message());
    return *compiled;
  }

  LibraryCommand command(const QJsonValue& value, const Field& at) const {
    if (!value.isObject()) fail(at, LibraryReaderText::tr("must be an object with id, name and bytes"));
    const QJsonObject given = value.toObject();
    onlyFields(given, at,
               {u"id"_s, u"name"_s, u"bytes"_s, u"parameters"_s, u"checksum"_s, u"reply"_s, u"notes"_s, u"models"_s,
                u"source"_s, u"tested"_s});
    LibraryCommand command;
    command.id = id(given, at, u"id"_s);
    command.name = text(given, at, u"name"_s, true);
    command.notes = text(given, at, u"notes"_s, false);
    command.models = texts(given, at, u"models"_s);
    command.source = source(given, at, false);

    if (given.contains(u"parameters"_s)) {
      const Field list = at.member(u"parameters"_s);
      if (!given.value(u"parameters"_s).isArray()) fail(list, LibraryReaderText::tr("must be an array of parameters"));
      const QJsonArray items = given.value(u"parameters"_s).toArray();
      for (qsizetype i = 0; i < items.size(); ++i) {
        LibraryParameter parameter = this->parameter(items[i], list.item(i));
        for (const LibraryParameter& earlier : command.parameters)
          if (earlier.name == parameter.name) fail(list.item(i).member(u"name"_s), LibraryReaderText::tr("is given twice"));
        command.parameters.push_back(std::move(parameter));
      }
    }

    const Field bytesField = at.member(u"bytes"_s);
    command.bytesText = text(given, at, u"bytes"_s, true);
    command.pieces = pieces(command.bytesText, bytesField, command.parameters);
    for (std::size_t i = 0; i < command.parameters.size(); ++i)
      if (std::ranges::none_of(command.pieces, [i](const TemplatePiece& piece) { return piece.parameter == int(i); }))
        fail(bytesField, LibraryReaderText::tr("does not use the parameter {%1}").arg(command.parameters[i].name));

    if (given.contains(u"checksum"_s)) {
      const Field field = at.member(u"checksum"_s);
      if (!given.value(u"checksum"_s).isObject()) fail(field, LibraryReaderText::tr("must be an object with kind, from, to and before_last"));
      const QJsonObject rule = given.value(u"checksum"_s).toObject();
      onlyFields(rule, field, {u"kind"_s, u"from"_s, u"to"_s, u"before_last"_s});
      LibraryChecksum checksum;
      const QJsonValue kind = need(rule, field, u"kind"_s);
      const auto named = checksumKindNamed(kind.toString());
      if (!named)
        fail(field.member(u"kind"_s), LibraryReaderText::tr("%1 is not a checksum kind (sum, xor, or, negsum)").arg(kind.isString() ? kind.toString() : u"this"_s));
      checksum.kind = *named;
      if (rule.contains(u"from"_s)) checksum.from = integer(rule.value(u"from"_s), field.member(u"from"_s), 1, kCommandMax);
      if (rule.contains(u"to"_s)) checksum.to = integer(rule.value(u"to"_s), field.member(u"to"_s), 1, kCommandMax);
      if (rule.contains(u"before_last"_s))
        checksum.beforeLast = integer(rule.value(u"before_last"_s), field.member(u"before_last"_s), 0, kCommandMax);
      command.checksum = checksum;
    }

    // Every value gives a command of this one length, and the checksum's
    // range does not depend on them: the first values stand for all.
    if (command.length() > kCommandMax)
      fail(bytesField, LibraryReaderText::tr("%1 bytes with its checksum; a key holds %2").arg(command.length()).arg(kCommandMax));
    if (command.length() == 0) fail(bytesField, LibraryReaderText::tr("is empty"));
    QString why;
    if (!command.render(command.firstValues(), &why)) fail(command.checksum ? at.member(u"checksum"_s) : bytesField, why);

    if (given.contains(u"reply"_s)) {
      command.replyText = text(given, at, u"reply"_s, true);
      command.reply = pieces(command.replyText, at.member(u"reply"_s), command.parameters);
    }

    if (given.contains(u"tested"_s) && !given.value(u"tested"_s).isNull()) {
      const Field field = at.member(u"tested"_s);
      if (!given.value(u"tested"_s).isObject())
        fail(field, LibraryReaderText::tr("must be null (never tried on equipment) or an object with by, date and model"));
      const QJsonObject mark = given.value(u"tested"_s).toObject();
      onlyFields(mark, field, {u"by"_s, u"date"_s, u"model"_s});
      TestedMark tested{text(mark, field, u"by"_s, false), text(mark, field, u"date"_s, false),
                        text(mark, field, u"model"_s, false)};
      if (tested.by.isEmpty() && tested.date.isEmpty() && tested.model.isEmpty())
        fail(field, LibraryReaderText::tr("says by whom, when or with which model; null when the command was never tried"));
      if (!tested.date.isEmpty() && !QDate::fromString(tested.date, Qt::ISODate).isValid())
        fail(field.member(u"date"_s), LibraryReaderText::tr("must be a day as YYYY-MM-DD"));
      command.tested = tested;
    }
    return command;
  }

  const QByteArray& text_;
  const Positions& shallow_;
  mutable std::optional<Positions> full_;
  mutable std::vector<qsizetype> lineStarts_;
};

QByteArray withoutBom(const QByteArray& text) { return text.startsWith("\xEF\xBB\xBF") ? text.mid(3) : text; }

}  // namespace

LibraryRead readLibraryText(const QByteArray& given) {
  LibraryRead read;
  if (given.size() > kLibraryFileMax) {
    read.issues.push_back({1, 1, LibraryReaderText::tr("%1 bytes: too large for a library file (at most %2)").arg(given.size()).arg(kLibraryFileMax)});
    return read;
  }
  const QByteArray text = withoutBom(given);
  QJsonParseError parseError;
  const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
  if (parseError.error != QJsonParseError::NoError) {
    // Qt's offset is mostly one past the character at fault (the token after
    // a missing comma, the brace after a comma too many).
    read.issues.push_back(issueAt(text, parseError.offset - 1, LibraryReaderText::tr("not JSON: %1").arg(parseError.errorString())));
    return read;
  }
  if (!document.isObject()) {
    read.issues.push_back({1, 1, u"not a library file: a JSON object with \"format\": 1 was expected"_s});
    return read;
  }
  const Positions positions(text, Positions::Shallow);
  // Qt keeps one of a key given twice: the text has more members than it read.
  if (positions.members != membersOf(document.object())) {
    for (const auto& [path, offset] : Positions(text, Positions::Full).duplicates)
      read.issues.push_back(issueAt(text, offset, LibraryReaderText::tr("%1 is given twice in one object").arg(path)));
  }
  Reader reader(text, positions);
  LibraryFamily family = reader.family(document.object());
  read.issues.insert(read.issues.end(), reader.issues.begin(), reader.issues.end());
  std::ranges::sort(read.issues, [](const LibraryIssue& a, const LibraryIssue& b) {
    return std::pair(a.line, a.column) < std::pair(b.line, b.column);
  });
  if (read.issues.empty()) read.family = std::move(family);
  return read;
}

std::optional<LibraryTextLayout> libraryTextLayout(const QByteArray& given) {
  if (withoutBom(given) != given || !readLibraryText(given).family) return std::nullopt;
  const Positions positions(given, Positions::Full);
  LibraryTextLayout layout;
  layout.commandsClose = positions.spans.value(u"commands"_s).end - 1;
  for (int i = 0;; ++i) {
    const QString path = u"commands[%1]"_s.arg(i);
    if (!positions.spans.contains(path)) break;
    const Span span = positions.spans.value(path);
    LibraryTextLayout::Command command{span.begin, span.end - 1};
    if (positions.spans.contains(path + u".tested"_s)) {
      const Span tested = positions.spans.value(path + u".tested"_s);
      command.testedBegin = tested.begin;
      command.testedEnd = tested.end;
    }
    layout.commands.push_back(command);
  }
  return layout;
}

}  // namespace zelbrix
