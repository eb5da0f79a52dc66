// The command line's forms: what technicians copy from equipment manuals
// must read as the bytes the equipment expects, and what is printed must
// read back as the same bytes.
#include <QRandomGenerator>
#include <QTest>

#include "image/command_text.h"

using namespace zelbrix;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(zelbrix::CommandView)

namespace {

CommandBytes hex(const QString& text) {
  const auto parsed = parseCommand(text, CommandView::Hex);
  if (!parsed.ok()) qFatal("fixture %s: %s", qPrintable(text), qPrintable(parsed.error->message()));
  return parsed.bytes;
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
    QTest::addColumn<QString>("expected");  // spaced hexadecimal
    const auto H = CommandView::Hex;
    const auto A = CommandView::Ascii;
    QTest::newRow("spaced pairs") << u"02 00 00 00 00 02"_s << H << u"02 00 00 00 00 02"_s;
    QTest::newRow("run together") << u"020000000002"_s << H << u"02 00 00 00 00 02"_s;
    QTest::newRow("0x and commas") << u"0x02,0x00,0x00"_s << H << u"02 00 00"_s;
    QTest::newRow("dollar") << u"$02 $00"_s << H << u"02 00"_s;
    QTest::newRow("h suffix") << u"02h 00h"_s << H << u"02 00"_s;
    QTest::newRow("tabs, lower case") << u"aa\t11,fe"_s << H << u"AA 11 FE"_s;
    QTest::newRow("empty") << QString() << H << QString();
    QTest::newRow("escapes") << u"PWR ON\\r"_s << A << u"50 57 52 20 4F 4E 0D"_s;
    QTest::newRow("LG") << u"ka 01 01\\r"_s << A << u"6B 61 20 30 31 20 30 31 0D"_s;
    QTest::newRow("single bytes, never UTF-8") << u"\\xA9\\x17"_s << A << u"A9 17"_s;
    QTest::newRow("every escape") << u"\\r\\n\\t\\0\\\\"_s << A << u"0D 0A 09 00 5C"_s;
    QTest::newRow("0x line in ASCII view") << u"0x02,0x00"_s << A << u"02 00"_s;
    QTest::newRow("hex: line in ASCII view") << u"hex: 50 57"_s << A << u"50 57"_s;
    QTest::newRow("text in hex view, escape first") << u"\\xA9\\x17"_s << H << u"A9 17"_s;
    QTest::newRow("text in hex view, quoted") << u"\"PWR ON\\r\""_s << H << u"50 57 52 20 4F 4E 0D"_s;
    QTest::newRow("text: in hex view") << u"text:ka\\r"_s << H << u"6B 61 0D"_s;
    QTest::newRow("spaces kept in text") << u" A "_s << A << u"20 41 20"_s;
  }
  void readsManualForms() {
    QFETCH(QString, text);
    QFETCH(CommandView, view);
    QFETCH(QString, expected);
    const auto parsed = parseCommand(text, view);
    QVERIFY2(parsed.ok(), qPrintable(why(parsed)));
    QCOMPARE(commandHex(parsed.bytes), expected);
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
    const CommandBytes epson = hex(u"50 57 52 20 4F 4E 0D"_s);
    QCOMPARE(commandHex(epson), u"50 57 52 20 4F 4E 0D"_s);
    QCOMPARE(commandEscaped(epson), u"PWR ON\\r"_s);
    QCOMPARE(commandEscaped(hex(u"A9 00 09 0A 5C 7F 22"_s)), u"\\xA9\\0\\t\\n\\\\\\x7F\""_s);
    // Text that would read as hexadecimal starts with an escape instead.
    QCOMPARE(commandEscaped(hex(u"30 78 31 30"_s)), u"\\x30x10"_s);
    QCOMPARE(commandEscaped(hex(u"48 45 58 3A"_s)), u"\\x48EX:"_s);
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
    const CommandBytes bytes = hex(u"50 57 52 00 4F 4E"_s);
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
    QTest::newRow("NEC projector on") << u"02 00 00 00 00"_s << u"sum"_s << 0 << 0 << u"02"_s
                                      << u"02 00 00 00 00 02"_s;
    QTest::newRow("NEC projector off") << u"02 01 00 00 00"_s << u"sum"_s << 0 << 0 << u"03"_s
                                       << u"02 01 00 00 00 03"_s;
    QTest::newRow("NEC worked example") << u"20 81 01 60 01 00"_s << u"sum"_s << 0 << 0 << u"03"_s
                                        << u"20 81 01 60 01 00 03"_s;
    QTest::newRow("Samsung on, ID FE") << u"AA 11 FE 01 01"_s << u"sum"_s << 2 << 5 << u"11"_s
                                       << u"AA 11 FE 01 01 11"_s;
    QTest::newRow("Sony display on") << u"8C 00 00 02 01"_s << u"sum"_s << 0 << 0 << u"8F"_s
                                     << u"8C 00 00 02 01 8F"_s;
    QTest::newRow("Sony projector on") << u"A9 17 2E 00 00 00 9A"_s << u"or"_s << 2 << 6 << u"3F"_s
                                       << u"A9 17 2E 00 00 00 3F 9A"_s;
    QTest::newRow("NEC monitor frame")
        << u"01 30 41 30 41 30 43 02 43 32 30 33 44 36 30 30 30 31 03 0D"_s << u"xor"_s << 2 << 19 << u"73"_s
        << u"01 30 41 30 41 30 43 02 43 32 30 33 44 36 30 30 30 31 03 73 0D"_s;
    QTest::newRow("default leaves a final CR last") << u"01 02 0D"_s << u"negsum"_s << 0 << 0 << u"FD"_s
                                                    << u"01 02 FD 0D"_s;
  }
  void checksums() {
    QFETCH(QString, command);
    QFETCH(QString, kind);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, value);
    QFETCH(QString, result);
    const CommandBytes bytes = hex(command);
    const auto range = from ? ChecksumRange{from, to} : defaultChecksumRange(bytes);
    QString error;
    const auto sum = appendChecksum(bytes, *checksumKindNamed(kind), range, &error);
    QVERIFY2(sum, qPrintable(error));
    QCOMPARE(commandHex({sum->value}), value);
    QCOMPARE(commandHex(sum->command), result);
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
