// The command line's forms: what technicians copy from equipment manuals
// must read as the bytes the equipment expects, and what is printed must
// read back as the same bytes.
#include <QRandomGenerator>
#include <QTest>

#include "image/command_text.h"
#include "test_tables.h"

using namespace zelbrix;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(zelbrix::CommandView)

namespace {

// Bytes written as hexadecimal digits, read by Qt rather than by the parser
// under test.
CommandBytes hex(const char* digits) {
  const QByteArray bytes = QByteArray::fromHex(digits);
  return CommandBytes(bytes.begin(), bytes.end());
}

// QVERIFY2 builds its message whether or not the check fails.
QString why(const CommandParse& parsed) { return parsed.ok() ? QString() : parsed.error->message(); }

}  // namespace

class CommandTextTest : public QObject {
  Q_OBJECT

 private slots:
  void readsManualForms_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<CommandView>("view");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("printed");
    for (const test::ManualFormRow& row : test::manualFormRows())
      QTest::newRow(row.name) << row.text << (row.ascii ? CommandView::Ascii : CommandView::Hex) << row.bytes
                              << row.printed;
  }
  void readsManualForms() {
    QFETCH(QString, text);
    QFETCH(CommandView, view);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, printed);
    const auto parsed = parseCommand(text, view);
    QVERIFY2(parsed.ok(), qPrintable(why(parsed)));
    QCOMPARE(parsed.bytes, CommandBytes(bytes.begin(), bytes.end()));
    QCOMPARE(formatCommand(parsed.bytes, view), printed);
  }

  void refusesWithPositionAndReason_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<CommandView>("view");
    QTest::addColumn<QString>("message");
    const auto H = CommandView::Hex;
    const auto A = CommandView::Ascii;
    QTest::newRow("unknown escape") << u"PWR \\q"_s << A << u"position 5: \\q is not an escape"_s;
    QTest::newRow("not a digit") << u"02 00 0G"_s << H << u"position 8: G is not a hexadecimal digit (text is given as \"PWR ON\\r\" or text:PWR ON\\r)"_s;
    QTest::newRow("odd digits") << u"02 000"_s << H
                                << u"position 4: 000 has an odd number of hexadecimal digits; a byte takes two"_s;
    QTest::newRow("prefix alone") << u"0x"_s << H << u"position 1: 0x has no hexadecimal digits"_s;
    QTest::newRow("short \\x") << u"A\\x4"_s << A << u"position 2: \\x needs two hexadecimal digits"_s;
    QTest::newRow("lone backslash") << u"AB\\"_s << A << u"position 3: \\ ends the line; write \\\\ for a backslash"_s;
    QTest::newRow("double-byte character") << u"開"_s << A
                                            << u"position 1: 開 is not an ASCII character; write its bytes as \\xHH"_s;
    // Neither UTF-8 (C3 A9) nor Latin-1 (E9): written as \xE9, é is one byte.
    QTest::newRow("é in text") << u"café"_s << A << u"position 4: é is not an ASCII character; write its bytes as \\xHH"_s;
    QTest::newRow("© after text:") << u"text:© 2024"_s << H
                                  << u"position 6: © is not an ASCII character; write its bytes as \\xHH"_s;
    QTest::newRow("© quoted") << u"\"©\""_s << H << u"position 2: © is not an ASCII character; write its bytes as \\xHH"_s;
    QTest::newRow("é among hexadecimal pairs")
        << u"A9 é"_s << H << u"position 4: é is not a hexadecimal digit (text is given as \"PWR ON\\r\" or text:PWR ON\\r)"_s;
    QTest::newRow("© among hexadecimal pairs") << u"©"_s << H << u"position 1: © is not a hexadecimal digit"_s;
    QTest::newRow("113 bytes") << QString(u"41 "_s.repeated(113)) << H << u"113 bytes; a key holds 112"_s;
    QTest::newRow("115 bytes of text") << QString(u"A"_s.repeated(115)) << A << u"115 bytes; a key holds 112"_s;
    QTest::newRow("unclosed quote") << u"\"PWR"_s << H << u"position 1: the quote is not closed"_s;
  }
  void refusesWithPositionAndReason() {
    QFETCH(QString, text);
    QFETCH(CommandView, view);
    QFETCH(QString, message);
    const auto parsed = parseCommand(text, view);
    QVERIFY(!parsed.ok());
    QCOMPARE(parsed.error->message(), message);
    QVERIFY(parsed.bytes.empty());
  }

  void printsAsTheCommandLineShows() {
    const CommandBytes epson = hex("50 57 52 20 4F 4E 0D");
    QCOMPARE(commandHex(epson), u"50 57 52 20 4F 4E 0D"_s);
    QCOMPARE(commandEscaped(epson), u"PWR ON\\r"_s);
    QCOMPARE(commandEscaped(hex("A9 00 09 0A 5C 7F 22")), u"\\xA9\\0\\t\\n\\\\\\x7F\""_s);
    // Text that would read as hexadecimal starts with an escape instead.
    QCOMPARE(commandEscaped(hex("30 78 31 30")), u"\\x30x10"_s);
    QCOMPARE(commandEscaped(hex("48 45 58 3A")), u"\\x48EX:"_s);
  }

  // Whatever the bytes, the printed form of either view reads back as them.
  void printedFormsReadBack() {
    QRandomGenerator random(20261214);
    for (int round = 0; round < 2000; ++round) {
      CommandBytes bytes(std::size_t(random.bounded(kCommandMax + 1)));
      // Mostly printable, so that the prefixes and escapes meet each other.
      for (auto& b : bytes) b = std::uint8_t(random.bounded(4) ? 0x20 + random.bounded(0x5F) : random.bounded(256));
      if (round % 7 == 0 && bytes.size() >= 2) {
        bytes[0] = '0';
        bytes[1] = 'x';
      }
      for (const auto view : {CommandView::Hex, CommandView::Ascii}) {
        const QString text = formatCommand(bytes, view);
        const auto parsed = parseCommand(text, view);
        QVERIFY2(parsed.ok(), qPrintable(text + u" : "_s + why(parsed)));
        QCOMPARE(parsed.bytes, bytes);
      }
    }
  }

  void keyCommandFollowsTheView() {
    FlashImage image;
    const CommandBytes bytes = hex("50 57 52 00 4F 4E");
    for (std::size_t i = 0; i < bytes.size(); ++i) image.at(2, kKeyDataOffset + int(i)) = bytes[i];
    image.at(2, kSendCountOffset) = 5;
    QCOMPARE(commandHex(keyCommand(image, 2, CommandView::Hex)), u"50 57 52 00 4F"_s);
    QCOMPARE(commandHex(keyCommand(image, 2, CommandView::Ascii)), u"50 57 52"_s);
    image.at(2, kSendCountOffset) = 255;  // more than a key holds
    QCOMPARE(keyCommand(image, 2, CommandView::Hex).size(), std::size_t(kCommandMax));
  }

  void checksums_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("from");  // 0: the default range
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("said");
    for (const test::ChecksumRow& row : test::checksumRows())
      QTest::newRow(row.name) << row.command << row.kind << row.from << row.to << row.value << row.result << row.said;
  }
  void checksums() {
    QFETCH(QString, command);
    QFETCH(QString, kind);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, value);
    QFETCH(QString, result);
    QFETCH(QString, said);
    const CommandBytes bytes = hex(command.toLatin1().constData());
    const auto range = from ? ChecksumRange{from, to} : defaultChecksumRange(bytes);
    QString error;
    const auto named = checksumKindNamed(kind);
    QVERIFY(named);
    const auto sum = appendChecksum(bytes, *named, range, &error);
    QVERIFY2(sum, qPrintable(error));
    QCOMPARE(commandHex({sum->value}), value);
    QCOMPARE(commandHex(sum->command), result);
    QCOMPARE(checksumLine(*sum, *named), said);
  }

  void checksumRefusals_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty") << 0 << 1 << 0 << u"the command is empty"_s;
    QTest::newRow("past the end") << 5 << 2 << 6 << u"bytes 2–6 are not within the command's 5 bytes"_s;
    QTest::newRow("backwards") << 5 << 4 << 3 << u"bytes 4–3 are not within the command's 5 bytes"_s;
    QTest::newRow("full key") << 112 << 1 << 112 << u"113 bytes; a key holds 112"_s;
  }
  void checksumRefusals() {
    QFETCH(int, size);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, error);
    QString said;
    QVERIFY(!appendChecksum(CommandBytes(std::size_t(size), 1), ChecksumKind::Sum, {from, to}, &said));
    QCOMPARE(said, error);
  }

  void namesBytes() {
    QCOMPARE(byteName(0x0D), u"CR"_s);
    QCOMPARE(byteName(0x00), u"NUL"_s);
    QCOMPARE(byteName(0x41), u"'A'"_s);
    QCOMPARE(byteName(0x20), u"space"_s);
    QCOMPARE(byteName(0xA9), u"0xA9"_s);
  }
};

QTEST_APPLESS_MAIN(CommandTextTest)
#include "tst_command_text.moc"
