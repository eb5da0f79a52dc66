#include "test_tables.h"

using namespace Qt::StringLiterals;

namespace zelbrix::test {

const std::vector<ChecksumRow>& checksumRows() {
  static const std::vector<ChecksumRow> rows{
      {"NEC projector on", u"02 00 00 00 00"_s, u"sum"_s, 0, 0, u"02"_s, u"02 00 00 00 00 02"_s,
       u"checksum: 02 (sum of bytes 1–5)"_s, u"檢查碼：02（第 1–5 個 byte 的 sum）"_s},
      {"NEC projector off", u"02 01 00 00 00"_s, u"sum"_s, 0, 0, u"03"_s, u"02 01 00 00 00 03"_s,
       u"checksum: 03 (sum of bytes 1–5)"_s, u"檢查碼：03（第 1–5 個 byte 的 sum）"_s},
      {"NEC worked example", u"20 81 01 60 01 00"_s, u"sum"_s, 0, 0, u"03"_s, u"20 81 01 60 01 00 03"_s,
       u"checksum: 03 (sum of bytes 1–6)"_s, u"檢查碼：03（第 1–6 個 byte 的 sum）"_s},
      {"Samsung on, ID FE", u"AA 11 FE 01 01"_s, u"sum"_s, 2, 5, u"11"_s, u"AA 11 FE 01 01 11"_s,
       u"checksum: 11 (sum of bytes 2–5)"_s, u"檢查碼：11（第 2–5 個 byte 的 sum）"_s},
      {"Sony display on", u"8C 00 00 02 01"_s, u"sum"_s, 0, 0, u"8F"_s, u"8C 00 00 02 01 8F"_s,
       u"checksum: 8F (sum of bytes 1–5)"_s, u"檢查碼：8F（第 1–5 個 byte 的 sum）"_s},
      {"Sony projector on", u"A9 17 2E 00 00 00 9A"_s, u"or"_s, 2, 6, u"3F"_s, u"A9 17 2E 00 00 00 3F 9A"_s,
       u"checksum: 3F (or of bytes 2–6)"_s, u"檢查碼：3F（第 2–6 個 byte 的 or）"_s},
      {"NEC monitor frame", u"01 30 41 30 41 30 43 02 43 32 30 33 44 36 30 30 30 31 03 0D"_s, u"xor"_s, 2, 19,
       u"73"_s, u"01 30 41 30 41 30 43 02 43 32 30 33 44 36 30 30 30 31 03 73 0D"_s,
       u"checksum: 73 (xor of bytes 2–19)"_s, u"檢查碼：73（第 2–19 個 byte 的 xor）"_s},
      {"negated sum, a final CR left last", u"01 02 0D"_s, u"negsum"_s, 0, 0, u"FD"_s, u"01 02 FD 0D"_s,
       u"checksum: FD (negsum of bytes 1–2)"_s, u"檢查碼：FD（第 1–2 個 byte 的 negsum）"_s},
  };
  return rows;
}

const std::vector<ManualFormRow>& manualFormRows() {
  static const std::vector<ManualFormRow> rows{
      {"spaced pairs", u"02 00 00 00 00 02"_s, false, QByteArray::fromHex("020000000002"), u"02 00 00 00 00 02"_s, {}},
      {"run together", u"020000000002"_s, false, QByteArray::fromHex("020000000002"), u"02 00 00 00 00 02"_s, {}},
      {"0x and commas", u"0x02,0x00,0x00"_s, false, QByteArray::fromHex("020000"), u"02 00 00"_s, {}},
      {"dollar", u"$02 $00"_s, false, QByteArray::fromHex("0200"), u"02 00"_s, {}},
      {"h suffix", u"02h 00h"_s, false, QByteArray::fromHex("0200"), u"02 00"_s, {}},
      {"tabs, lower case", u"aa\t11,fe"_s, false, QByteArray::fromHex("AA11FE"), u"AA 11 FE"_s, {}},
      {"empty", QString(), false, QByteArray(), QString(), {}},
      {"Epson power on, ASCII view", u"PWR ON\\r"_s, true, QByteArray("PWR ON\r"), u"PWR ON\\r"_s, {}},
      {"Epson power on, hex view", u"text:PWR ON\\r"_s, false, QByteArray("PWR ON\r"), u"50 57 52 20 4F 4E 0D"_s,
       {}},
      {"Epson power on, quoted in the hex view", u"\"PWR ON\\r\""_s, false, QByteArray("PWR ON\r"),
       u"50 57 52 20 4F 4E 0D"_s, {}},
      {"LG power on", u"ka 01 01\\r"_s, true, QByteArray("ka 01 01\r"), u"ka 01 01\\r"_s, {}},
      {"LG, text: in the hex view", u"text:ka\\r"_s, false, QByteArray("ka\r"), u"6B 61 0D"_s, {}},
      // One byte is one byte: never the two of UTF-8.
      {"single bytes, ASCII view", u"\\xA9\\x17"_s, true, QByteArray::fromHex("A917"), u"\\xA9\\x17"_s, {}},
      {"single bytes, hex view", u"\\xA9\\x17"_s, false, QByteArray::fromHex("A917"), u"A9 17"_s, {}},
      {"every escape", u"\\r\\n\\t\\0\\\\"_s, true, QByteArray::fromHex("0D0A09005C"), u"\\r\\n\\t\\0\\\\"_s,
       u"\\r\\n\\t"_s},
      {"0x line in the ASCII view", u"0x02,0x00"_s, true, QByteArray::fromHex("0200"), u"\\x02\\0"_s, u"\\x02"_s},
      {"hex: line in the ASCII view", u"hex: 50 57"_s, true, QByteArray("PW"), u"PW"_s, {}},
      {"spaces kept in text", u" A "_s, true, QByteArray(" A "), u" A "_s, {}},
  };
  return rows;
}

}  // namespace zelbrix::test
