<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>ImageSheet</name>
    <message>
        <source>File</source>
        <translation>檔案</translation>
    </message>
    <message>
        <source>(not saved to a file)</source>
        <translation>（沒有存成檔案）</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>資料夾</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>ZELBRIX configuration sheet</source>
        <translation>ZELBRIX 設定表</translation>
    </message>
    <message>
        <source>Shared settings</source>
        <translation>共用設定</translation>
    </message>
    <message>
        <source>Shared settings that differ from block 0:</source>
        <translation>與 block 0 不同的共用設定：</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>按鍵</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>按鍵</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>傳送字數</translation>
    </message>
    <message>
        <source>Relay</source>
        <translation>Relay</translation>
    </message>
    <message>
        <source>Command (hexadecimal, then as text)</source>
        <translation>指令（十六進位，再以文字）</translation>
    </message>
    <message>
        <source>Command (hexadecimal)</source>
        <translation>指令（十六進位）</translation>
    </message>
    <message>
        <source>(nothing sent)</source>
        <translation>（不送出任何 byte）</translation>
    </message>
    <message>
        <source>Stored past the count, not sent:</source>
        <translation>存在傳送字數之後，不送出：</translation>
    </message>
    <message>
        <source>%1, keys continued</source>
        <translation>%1，按鍵（續）</translation>
    </message>
    <message>
        <source>unsaved image</source>
        <translation>未存檔的影像</translation>
    </message>
    <message>
        <source>ZELBRIX configuration sheet: %1</source>
        <translation>ZELBRIX 設定表：%1</translation>
    </message>
    <message>
        <source>the PDF could not be made</source>
        <translation>PDF 無法產生</translation>
    </message>
</context>
<context>
    <name>zelbrix::CauseWords</name>
    <message>
        <source>holds a NUL character, which no device path has</source>
        <translation>含有 NUL 字元，裝置路徑不會有這個字元</translation>
    </message>
    <message>
        <source>holds bytes that are no UTF-8 text (read as U+FFFD)</source>
        <translation>含有不是 UTF-8 文字的 bytes（讀成 U+FFFD）</translation>
    </message>
    <message>
        <source>The device sent only %1 of %2 bytes.</source>
        <translation>裝置只送來 %2 個 byte 中的 %1 個 byte。</translation>
    </message>
    <message numerus="yes">
        <source>%n bytes differ, the first %1:</source>
        <translation>
            <numerusform>%n 個 byte 不同，前 %1 個：</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n bytes differ:</source>
        <translation>
            <numerusform>%n 個 byte 不同：</numerusform>
        </translation>
    </message>
    <message>
        <source>  offset %1 (%2): expected %3, found %4</source>
        <translation>  位址 %1（%2）：應為 %3，實為 %4</translation>
    </message>
    <message>
        <source>There is no such device. Check that the adapter is plugged in, or point the port name at the right device (see the README).</source>
        <translation>沒有這個裝置。請確認轉接器已插上，或把 port 名稱指向正確的裝置（見 README）。</translation>
    </message>
    <message>
        <source>Permission denied. Give your user access to the device, for example: sudo usermod -aG dialout $USER, then log out and in again.</source>
        <translation>沒有權限。請讓您的使用者可以使用這個裝置，例如：sudo usermod -aG dialout $USER，然後登出再登入。</translation>
    </message>
    <message>
        <source>The device is busy: another program (or another copy of this one) holds it.</source>
        <translation>裝置忙碌中：另一個程式（或本程式的另一份）正在使用它。</translation>
    </message>
    <message>
        <source>the device is busy: process %1 holds it, lock file %2</source>
        <translation>裝置忙碌中：行程 %1 正在使用它，鎖定檔 %2</translation>
    </message>
    <message>
        <source>Close that program, or wait for its run to end, and try again.</source>
        <translation>請關閉那個程式，或等它執行完畢，再試一次。</translation>
    </message>
    <message>
        <source>The device could not be set up as a serial port.</source>
        <translation>這個裝置無法設定成序列埠。</translation>
    </message>
    <message>
        <source>the [Ports] entry %1 in %2 %3</source>
        <translation>%2 中的 [Ports] 項目 %1 %3</translation>
    </message>
    <message>
        <source>the [Ports] entry %1 in %2 is split at its commas and cannot be read back exactly as written; put the whole path in double quotes: %1=&quot;...&quot;</source>
        <translation>%2 中的 [Ports] 項目 %1 在逗號處被拆開，無法照原樣讀回；請把整個路徑放在雙引號中：%1=&quot;...&quot;</translation>
    </message>
    <message>
        <source>the [Ports] entry %1 in %2 is not a device path</source>
        <translation>%2 中的 [Ports] 項目 %1 不是裝置路徑</translation>
    </message>
    <message>
        <source>%1 cannot be written</source>
        <translation>%1 無法寫入</translation>
    </message>
    <message>
        <source>%1: the settings store cannot be written</source>
        <translation>%1：設定無法寫入</translation>
    </message>
    <message>
        <source>%1: the settings store is damaged</source>
        <translation>%1：設定檔已損壞</translation>
    </message>
    <message>
        <source>%1 was damaged: it has been rewritten, and the lines that could not be read are gone. Check its [Ports] entries.</source>
        <translation>%1 已損壞：已重新寫入，無法讀取的行已不存在。請檢查其中的 [Ports] 項目。</translation>
    </message>
    <message>
        <source>&apos;%1&apos; %2</source>
        <translation>&apos;%1&apos; %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is neither a port name (COM1 to COM%2) nor a device path (a path contains &apos;/&apos;)</source>
        <translation>&apos;%1&apos; 既不是 port 名稱（COM1 到 COM%2），也不是裝置路徑（路徑含有 &apos;/&apos;）</translation>
    </message>
    <message>
        <source>%1 leads to no device</source>
        <translation>%1 沒有對應的裝置</translation>
    </message>
    <message>
        <source>port %1 is given twice</source>
        <translation>port %1 重複給了兩次</translation>
    </message>
    <message>
        <source>%1 and %2 are the same port (%3)</source>
        <translation>%1 和 %2 是同一個 port（%3）</translation>
    </message>
    <message>
        <source>the device answered the handshake with %1, not %2</source>
        <translation>裝置以 %1 回應交握，而不是 %2</translation>
    </message>
    <message>
        <source>the device did not answer the handshake</source>
        <translation>交握時裝置沒有回應</translation>
    </message>
    <message>
        <source>the device answered write frame %1 of %2 with %3, not %4</source>
        <translation>裝置以 %3 回應第 %1/%2 個寫入封包，而不是 %4</translation>
    </message>
    <message>
        <source>the device did not acknowledge write frame %1 of %2</source>
        <translation>裝置沒有確認第 %1/%2 個寫入封包</translation>
    </message>
    <message>
        <source>the device sent only %1 of %2 bytes of its flash</source>
        <translation>裝置只送來 Flash 內容 %2 個 byte 中的 %1 個 byte</translation>
    </message>
    <message>
        <source>%1. %2</source>
        <translation>%1。%2</translation>
    </message>
    <message>
        <source>the device vanished before the run began</source>
        <translation>執行開始之前裝置就不見了</translation>
    </message>
    <message>
        <source>the device vanished at write frame %1 of %2</source>
        <translation>裝置在第 %1/%2 個寫入封包時不見了</translation>
    </message>
    <message>
        <source>the device vanished during the verification, at tick %1 of %2</source>
        <translation>裝置在檢驗中不見了（第 %1/%2 次計時）</translation>
    </message>
    <message>
        <source>the device vanished during the read, at tick %1 of %2</source>
        <translation>裝置在讀取中不見了（第 %1/%2 次計時）</translation>
    </message>
    <message>
        <source>The device is busy: the editor holds it open (%1). Pick another port in the editor to use this one here.</source>
        <translation>裝置忙碌中：編輯器正開著它（%1）。要在這裡使用，請在編輯器中選擇另一個 port。</translation>
    </message>
    <message>
        <source>could not start a thread for this port</source>
        <translation>無法為這個 port 啟動執行緒</translation>
    </message>
    <message>
        <source>The editor holds %1 open as its programming port: its device is the keypad, not the equipment. Pick the port the equipment is on.</source>
        <translation>編輯器把 %1 開著作為燒錄用的 port：它連接的裝置是鍵盤，不是設備。請選擇設備所在的 port。</translation>
    </message>
    <message>
        <source>it could not be opened: %1</source>
        <translation>無法開啟：%1</translation>
    </message>
    <message>
        <source>the device vanished while the command was sent (at byte %1 of %2)</source>
        <translation>送出指令時裝置不見了（第 %1/%2 個 byte）</translation>
    </message>
    <message>
        <source>the device vanished while the reply was awaited</source>
        <translation>等待回應時裝置不見了</translation>
    </message>
    <message numerus="yes">
        <source>the device vanished during the reply (%n bytes had come)</source>
        <translation>
            <numerusform>回應時裝置不見了（已收到 %n 個 byte）</numerusform>
        </translation>
    </message>
    <message>
        <source>no reply within %1 ms</source>
        <translation>%1 ms 內沒有回應</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>不是一般檔案</translation>
    </message>
    <message>
        <source>only %1 of the line&apos;s %2 bytes were written (is the disk full?)</source>
        <translation>這一行 %2 個 byte 只寫入了 %1 個 byte（磁碟滿了嗎？）</translation>
    </message>
    <message>
        <source>the database must be given as postgresql://user@host:port/dbname</source>
        <translation>資料庫要寫成 postgresql://user@host:port/dbname</translation>
    </message>
    <message>
        <source>the database URL is not a valid URL</source>
        <translation>資料庫 URL 不是有效的 URL</translation>
    </message>
    <message>
        <source>the database URL holds a password: take it out, and put the password in ~/.pgpass or PGPASSWORD</source>
        <translation>資料庫 URL 含有密碼：請拿掉，並把密碼放在 ~/.pgpass 或 PGPASSWORD</translation>
    </message>
    <message>
        <source>the database URL names no database (postgresql://user@host:port/dbname)</source>
        <translation>資料庫 URL 沒有指定資料庫（postgresql://user@host:port/dbname）</translation>
    </message>
    <message>
        <source>the database URL has a fragment (#...)</source>
        <translation>資料庫 URL 含有片段（#...）</translation>
    </message>
    <message>
        <source>sslmode must be one of %1, not &apos;%2&apos;</source>
        <translation>sslmode 必須是 %1 其中之一，不能是 &apos;%2&apos;</translation>
    </message>
    <message>
        <source>the URL&apos;s host= must be a socket&apos;s folder (starting with /)</source>
        <translation>URL 的 host= 必須是 socket 所在的資料夾（以 / 開頭）</translation>
    </message>
    <message>
        <source>the database URL has an unknown parameter &apos;%1&apos; (known: sslmode, host)</source>
        <translation>資料庫 URL 含有不認得的參數 &apos;%1&apos;（認得的有：sslmode、host）</translation>
    </message>
    <message>
        <source>The slots cannot be changed while slots are running.</source>
        <translation>燒錄座執行中時不能變更燒錄座。</translation>
    </message>
    <message>
        <source>The slots could not be stored: %1</source>
        <translation>燒錄座無法儲存：%1</translation>
    </message>
    <message>
        <source>%1: the record file cannot be written: %2</source>
        <translation>%1：記錄檔無法寫入：%2</translation>
    </message>
    <message>
        <source>The record file setting could not be stored: %1</source>
        <translation>記錄檔的設定無法儲存：%1</translation>
    </message>
    <message>
        <source>even parity</source>
        <translation>EVEN parity</translation>
    </message>
    <message>
        <source>odd parity</source>
        <translation>ODD parity</translation>
    </message>
    <message>
        <source>no parity</source>
        <translation>無 parity</translation>
    </message>
    <message numerus="yes">
        <source>%1 bit/s, %2 data bits, %3, %n stop bits</source>
        <translation>
            <numerusform>%1 bit/s，%2 個 data bit，%3，%n 個 stop bit</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: given up: the program is ending</source>
        <translation>%1：放棄：程式正在結束</translation>
    </message>
    <message>
        <source>%1: no answer within %2 s</source>
        <translation>%1：%2 秒內沒有回應</translation>
    </message>
    <message>
        <source>the PostgreSQL driver of Qt SQL (QPSQL) is not installed; on Debian: apt install libqt6sql6-psql</source>
        <translation>Qt SQL 的 PostgreSQL 驅動程式（QPSQL）沒有安裝；Debian 上：apt install libqt6sql6-psql</translation>
    </message>
    <message>
        <source>%1: the database&apos;s records have schema version %2; this program uses version %3</source>
        <translation>%1：資料庫中記錄的 schema 版本是 %2；本程式使用的版本是 %3</translation>
    </message>
    <message>
        <source>%1: it has a table production_records that this program did not make (no production_records_schema)</source>
        <translation>%1：其中有一個不是本程式建立的 production_records 表格（沒有 production_records_schema）</translation>
    </message>
    <message>
        <source>%1: it has no production records table yet: make it with zelbrix-cli records init-db --db %1</source>
        <translation>%1：還沒有生產記錄的表格：請用 zelbrix-cli records init-db --db %1 建立</translation>
    </message>
</context>
<context>
    <name>zelbrix::CellNavigation</name>
    <message>
        <source>cell %1: %2 (%3) %4</source>
        <translation>第 %1 格：%2（%3）%4</translation>
    </message>
</context>
<context>
    <name>zelbrix::ChecksumDialog</name>
    <message>
        <source>Append Checksum</source>
        <translation>附加檢查碼</translation>
    </message>
    <message>
        <source>sum (mod 256)</source>
        <translation>總和（mod 256）</translation>
    </message>
    <message>
        <source>two&apos;s complement of the sum (−sum mod 256)</source>
        <translation>總和的二補數（−sum mod 256）</translation>
    </message>
    <message>
        <source>Kind:</source>
        <translation>種類：</translation>
    </message>
    <message>
        <source>From byte:</source>
        <translation>從第幾個 byte：</translation>
    </message>
    <message>
        <source>To byte:</source>
        <translation>到第幾個 byte：</translation>
    </message>
</context>
<context>
    <name>zelbrix::CommandLine</name>
    <message>
        <source>%1 bytes to paste; %2 fit from cell %3</source>
        <translation>要貼上 %1 個 byte；從第 %3 格起只放得下 %2 個 byte</translation>
    </message>
    <message>
        <source>K%1 has no command to append a checksum to</source>
        <translation>K%1 沒有可以附加檢查碼的指令</translation>
    </message>
    <message>
        <source>Command :</source>
        <translation>指令 :</translation>
    </message>
    <message>
        <source>e.g. PWR ON\r or 02 00 00 00 00 02</source>
        <translation>例：PWR ON\r 或 02 00 00 00 00 02</translation>
    </message>
    <message>
        <source>Try...</source>
        <translation>試送...</translation>
    </message>
    <message>
        <source>Send this key&apos;s command from the computer to the equipment, to try it</source>
        <translation>把這個鍵的指令從電腦送到設備上試試</translation>
    </message>
    <message>
        <source>Text with \r \n \t \0 \\ \xHH, or hexadecimal 02 00, 0x02, $02, 02h. Enter writes it from the first cell and sets the count.</source>
        <translation>文字可用 \r \n \t \0 \\ \xHH；或十六進位 02 00、0x02、$02、02h。按 Enter 由第一格寫入，並設定傳送字數。</translation>
    </message>
    <message>
        <source>Count to check: %1</source>
        <translation>傳送字數不符：%1</translation>
    </message>
    <message>
        <source>K%1 command</source>
        <translation>K%1 指令</translation>
    </message>
    <message>
        <source>Library…</source>
        <translation>指令庫...</translation>
    </message>
    <message>
        <source>Find the equipment&apos;s command in the command library and insert it into this key</source>
        <translation>從指令庫找出設備的指令，插入這個鍵</translation>
    </message>
</context>
<context>
    <name>zelbrix::CommandText</name>
    <message>
        <source>a space</source>
        <translation>空白</translation>
    </message>
    <message>
        <source>%1 bytes; a key holds %2</source>
        <translation>%1 個 byte；一個按鍵最多 %2 個 byte</translation>
    </message>
    <message>
        <source> (text is given as &quot;PWR ON\r&quot; or text:PWR ON\r)</source>
        <translation>（文字要寫成 &quot;PWR ON\r&quot; 或 text:PWR ON\r）</translation>
    </message>
    <message>
        <source>%1 is not a hexadecimal digit%2</source>
        <translation>%1 不是十六進位數字%2</translation>
    </message>
    <message>
        <source>%1 has no hexadecimal digits</source>
        <translation>%1 沒有十六進位數字</translation>
    </message>
    <message>
        <source>%1 has an odd number of hexadecimal digits; a byte takes two</source>
        <translation>%1 的十六進位數字是奇數個；一個 byte 要兩個</translation>
    </message>
    <message>
        <source>%1 is not an ASCII character; write its bytes as \xHH</source>
        <translation>%1 不是 ASCII 字元；請把它的 bytes 寫成 \xHH</translation>
    </message>
    <message>
        <source>\ ends the line; write \\ for a backslash</source>
        <translation>\ 在行尾；反斜線要寫成 \\</translation>
    </message>
    <message>
        <source>\x needs two hexadecimal digits</source>
        <translation>\x 後面要兩個十六進位數字</translation>
    </message>
    <message>
        <source>\%1 is not an escape</source>
        <translation>\%1 不是跳脫字元</translation>
    </message>
    <message>
        <source>position %1: %2</source>
        <translation>第 %1 個字元：%2</translation>
    </message>
    <message>
        <source>the quote is not closed</source>
        <translation>引號沒有結束</translation>
    </message>
    <message>
        <source>%1 follows the closing quote</source>
        <translation>結束的引號後面還有 %1</translation>
    </message>
    <message>
        <source>the command is empty</source>
        <translation>指令是空的</translation>
    </message>
    <message>
        <source>bytes %1–%2 are not within the command&apos;s %3 bytes</source>
        <translation>第 %1–%2 個 byte 不在指令的 %3 個 byte 之內</translation>
    </message>
    <message>
        <source>checksum: %1 (%2 of bytes %3–%4)</source>
        <translation>檢查碼：%1（第 %3–%4 個 byte 的 %2）</translation>
    </message>
</context>
<context>
    <name>zelbrix::CompareMarks</name>
    <message>
        <source>Differences outside the key commands:</source>
        <translation>按鍵指令以外的不同：</translation>
    </message>
    <message>
        <source>The differing bytes are marked in the grid.</source>
        <translation>不同的 bytes 已在格子中標示。</translation>
    </message>
    <message>
        <source>K%1: 1 byte differs</source>
        <translation>K%1：1 個 byte 不同</translation>
    </message>
    <message>
        <source>K%1: %2 bytes differ</source>
        <translation>K%1：%2 個 byte 不同</translation>
    </message>
</context>
<context>
    <name>zelbrix::ComparisonMarks</name>
    <message>
        <source>expected %1, found %2</source>
        <translation>應為 %1，實為 %2</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>還有 %1 個</translation>
    </message>
</context>
<context>
    <name>zelbrix::CountNotes</name>
    <message>
        <source>%1 sends %2 bytes; a key holds %3</source>
        <translation>%1 送出 %2 個 byte；一個按鍵最多 %3 個 byte</translation>
    </message>
    <message>
        <source>byte %1 is 00</source>
        <translation>第 %1 個 byte 是 00</translation>
    </message>
    <message>
        <source>bytes %1–%2 are 00</source>
        <translation>第 %1–%2 個 byte 是 00</translation>
    </message>
    <message>
        <source>%1 sends 1 byte; %2</source>
        <translation>%1 送出 1 個 byte；%2</translation>
    </message>
    <message>
        <source>%1 sends %2 bytes; %3</source>
        <translation>%1 送出 %2 個 byte；%3</translation>
    </message>
    <message>
        <source>%1 sends none of its %2 bytes: its count is 0</source>
        <translation>%1 的 %2 個 byte 都不送出：傳送字數是 0</translation>
    </message>
    <message>
        <source>the last, %1, is cut off</source>
        <translation>最後一個 %1 被截掉</translation>
    </message>
    <message>
        <source>the last %1, %2, are cut off</source>
        <translation>最後 %1 個 %2 被截掉</translation>
    </message>
    <message>
        <source>%1 sends %2 of its %3 bytes: %4</source>
        <translation>%1 只送出 %3 個 byte 中的 %2 個 byte：%4</translation>
    </message>
    <message>
        <source>%1 does not end in \r or \n, which most equipment waits for</source>
        <translation>%1 不是以 \r 或 \n 結尾，大部分的設備要等到它們才動作</translation>
    </message>
</context>
<context>
    <name>zelbrix::EditHistory</name>
    <message>
        <source>read from device</source>
        <translation>從裝置讀取</translation>
    </message>
    <message>
        <source>open %1</source>
        <translation>開啟 %1</translation>
    </message>
    <message>
        <source>command</source>
        <translation>指令</translation>
    </message>
    <message>
        <source>paste</source>
        <translation>貼上</translation>
    </message>
    <message>
        <source>checksum</source>
        <translation>檢查碼</translation>
    </message>
    <message>
        <source>TYPE</source>
        <translation>TYPE</translation>
    </message>
    <message>
        <source>Bit / Sec</source>
        <translation>Bit / Sec</translation>
    </message>
    <message>
        <source>Parity</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>Data bit</source>
        <translation>Data bit</translation>
    </message>
    <message>
        <source>Stop bit</source>
        <translation>Stop bit</translation>
    </message>
    <message>
        <source>hex/ASCII display</source>
        <translation>十六進位/ASCII 顯示</translation>
    </message>
    <message>
        <source>12 keys</source>
        <translation>12 鍵</translation>
    </message>
    <message>
        <source>relay trigger</source>
        <translation>Relay 觸發式</translation>
    </message>
    <message>
        <source>count</source>
        <translation>傳送字數</translation>
    </message>
    <message>
        <source>relay</source>
        <translation>連結 Relay</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>復原</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
</context>
<context>
    <name>zelbrix::FileActions</name>
    <message>
        <source>檔案已經存在,您要覆蓋它嗎?</source>
        <translation>檔案已經存在,您要覆蓋它嗎?</translation>
    </message>
    <message>
        <source>The image could not be saved to
%1

%2</source>
        <translation>影像無法存到
%1

%2</translation>
    </message>
    <message>
        <source>The image could not be opened from
%1

%2</source>
        <translation>影像無法從下面的檔案開啟
%1

%2</translation>
    </message>
    <message>
        <source>The image in the window has changes that are not saved.
Do you want to save them before %1 is opened?</source>
        <translation>視窗中的影像有未存檔的修改。
開啟 %1 之前要先存檔嗎？</translation>
    </message>
    <message>
        <source>The image to compare with could not be opened from
%1

%2</source>
        <translation>要比對的影像無法從下面的檔案開啟
%1

%2</translation>
    </message>
    <message>
        <source>Compared with %1: expected is the window&apos;s image, found the file&apos;s.</source>
        <translation>與 %1 比對：應為的是視窗中的影像，實為的是檔案中的。</translation>
    </message>
</context>
<context>
    <name>zelbrix::ImageFileText</name>
    <message>
        <source>Not a regular file.</source>
        <translation>不是一般檔案。</translation>
    </message>
    <message>
        <source>Not a regular file: it is a folder.</source>
        <translation>不是一般檔案：它是資料夾。</translation>
    </message>
    <message>
        <source>It holds %1 bytes; an image holds %2.</source>
        <translation>它有 %1 個 byte；影像是 %2 個 byte。</translation>
    </message>
    <message>
        <source>Only %1 of its bytes could be read.</source>
        <translation>只讀到了它的 %1 個 byte。</translation>
    </message>
</context>
<context>
    <name>zelbrix::ImageWords</name>
    <message>
        <source>yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>no</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>輸出</translation>
    </message>
    <message>
        <source>Bit rate</source>
        <translation>Bit rate</translation>
    </message>
    <message>
        <source>unknown (reload %1, pcon %2)</source>
        <translation>不明（reload %1，pcon %2）</translation>
    </message>
    <message>
        <source>Parity</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>unknown (%1)</source>
        <translation>不明（%1）</translation>
    </message>
    <message>
        <source>Data bits</source>
        <translation>Data bit</translation>
    </message>
    <message>
        <source>Stop bits</source>
        <translation>Stop bit</translation>
    </message>
    <message>
        <source>12 keys</source>
        <translation>12 鍵</translation>
    </message>
    <message>
        <source>Relay trigger</source>
        <translation>Relay 觸發式</translation>
    </message>
    <message>
        <source>Key data</source>
        <translation>按鍵資料</translation>
    </message>
    <message>
        <source>hex</source>
        <translation>十六進位</translation>
    </message>
    <message>
        <source>more than the %1 command bytes; all shown</source>
        <translation>超過 %1 個指令 bytes；全部列出</translation>
    </message>
    <message>
        <source>none (%1)</source>
        <translation>無（%1）</translation>
    </message>
    <message>
        <source>offset %1 (%2): %3, block 0 has %4</source>
        <translation>位址 %1（%2）：%3，block 0 是 %4</translation>
    </message>
</context>
<context>
    <name>zelbrix::KeyCells</name>
    <message>
        <source>K%1 byte %2</source>
        <translation>K%1 第 %2 個 byte</translation>
    </message>
</context>
<context>
    <name>zelbrix::KeyEditor</name>
    <message>
        <source>傳送字數 :</source>
        <translation>傳送字數 :</translation>
    </message>
    <message>
        <source>連結Relay </source>
        <translation>連結Relay </translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>按鍵</translation>
    </message>
</context>
<context>
    <name>zelbrix::Language</name>
    <message>
        <source>%1 cannot be written</source>
        <translation>%1 無法寫入</translation>
    </message>
    <message>
        <source>%1 could not be written</source>
        <translation>%1 寫入失敗</translation>
    </message>
</context>
<context>
    <name>zelbrix::LanguageMenu</name>
    <message>
        <source>&amp;Language</source>
        <translation>語言(&amp;L)</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>The language could not be stored.</source>
        <translation>語言無法儲存。</translation>
    </message>
    <message>
        <source>The window keeps this language at the next start.</source>
        <translation>下次啟動時視窗仍使用這個語言。</translation>
    </message>
    <message>
        <source>The window shows the chosen language from the next start of zelbrix.</source>
        <translation>從下次啟動 zelbrix 起，視窗使用選擇的語言。</translation>
    </message>
    <message>
        <source>Chinese (Traditional)</source>
        <translation>繁體中文</translation>
    </message>
</context>
<context>
    <name>zelbrix::LibraryActions</name>
    <message>
        <source>K%1 has no command to add to the library.</source>
        <translation>K%1 沒有要加入指令庫的指令。</translation>
    </message>
    <message>
        <source>Library commands are sent over RS-232; the image&apos;s output settings are not RS-232 settings of the lists.</source>
        <translation>指令庫的指令以 RS-232 送出；影像的輸出設定不是清單中的 RS-232 設定。</translation>
    </message>
    <message>
        <source>%1 is saved in %2.</source>
        <translation>%1 已存入 %2。</translation>
    </message>
</context>
<context>
    <name>zelbrix::LibraryAddDialog</name>
    <message>
        <source>Add to Library</source>
        <translation>加入指令庫</translation>
    </message>
    <message>
        <source>Personal (%1)</source>
        <translation>個人（%1）</translation>
    </message>
    <message>
        <source>Site (%1)</source>
        <translation>站點（%1）</translation>
    </message>
    <message>
        <source>projectors</source>
        <translation>投影機</translation>
    </message>
    <message>
        <source>separated by commas: NP-P474W, NP-P554U</source>
        <translation>以逗號分隔：NP-P474W, NP-P554U</translation>
    </message>
    <message>
        <source>the title of the maker&apos;s document</source>
        <translation>廠商文件的名稱</translation>
    </message>
    <message>
        <source>section or page</source>
        <translation>章節或頁碼</translation>
    </message>
    <message>
        <source>K%1&apos;s command:</source>
        <translation>K%1 的指令：</translation>
    </message>
    <message>
        <source>Line settings:</source>
        <translation>通訊設定：</translation>
    </message>
    <message>
        <source>Save in:</source>
        <translation>存到：</translation>
    </message>
    <message>
        <source>Maker:</source>
        <translation>廠牌：</translation>
    </message>
    <message>
        <source>Family:</source>
        <translation>系列：</translation>
    </message>
    <message>
        <source>Category:</source>
        <translation>類別：</translation>
    </message>
    <message>
        <source>Models:</source>
        <translation>型號：</translation>
    </message>
    <message>
        <source>Command name:</source>
        <translation>指令名稱：</translation>
    </message>
    <message>
        <source>Document:</source>
        <translation>文件名稱：</translation>
    </message>
    <message>
        <source>Section or page:</source>
        <translation>章節或頁碼：</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>網址：</translation>
    </message>
    <message>
        <source>Notes:</source>
        <translation>說明：</translation>
    </message>
    <message>
        <source>There is no library folder that can be written.</source>
        <translation>沒有可以寫入的指令庫資料夾。</translation>
    </message>
    <message>
        <source>projector</source>
        <translation>投影機</translation>
    </message>
    <message>
        <source>display</source>
        <translation>顯示器</translation>
    </message>
    <message>
        <source>switcher</source>
        <translation>切換器</translation>
    </message>
    <message>
        <source>amplifier</source>
        <translation>擴大機</translation>
    </message>
    <message>
        <source>camera</source>
        <translation>攝影機</translation>
    </message>
    <message>
        <source>other</source>
        <translation>其他</translation>
    </message>
</context>
<context>
    <name>zelbrix::LibraryDialog</name>
    <message>
        <source>%1 (also %2)</source>
        <translation>%1（也可 %2）</translation>
    </message>
    <message>
        <source>Command Library</source>
        <translation>指令庫</translation>
    </message>
    <message>
        <source>Search maker, family, model, category or command</source>
        <translation>搜尋廠牌、系列、型號、類別或指令名稱</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜尋</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>指令</translation>
    </message>
    <message>
        <source>Hex:</source>
        <translation>十六進位：</translation>
    </message>
    <message>
        <source>Text:</source>
        <translation>文字：</translation>
    </message>
    <message>
        <source>Count:</source>
        <translation>傳送字數：</translation>
    </message>
    <message>
        <source>Checksum:</source>
        <translation>檢查碼：</translation>
    </message>
    <message>
        <source>Line settings:</source>
        <translation>通訊設定：</translation>
    </message>
    <message>
        <source>Cable:</source>
        <translation>接線：</translation>
    </message>
    <message>
        <source>Expected reply:</source>
        <translation>預期回應：</translation>
    </message>
    <message>
        <source>Source:</source>
        <translation>資料來源：</translation>
    </message>
    <message>
        <source>Tested:</source>
        <translation>測試：</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>檔案：</translation>
    </message>
    <message>
        <source>Notes:</source>
        <translation>說明：</translation>
    </message>
    <message>
        <source>Try...</source>
        <translation>試送...</translation>
    </message>
    <message>
        <source>Tested by</source>
        <translation>測試者</translation>
    </message>
    <message>
        <source>Equipment model</source>
        <translation>設備型號</translation>
    </message>
    <message>
        <source>Mark as Tested</source>
        <translation>標記為已測試</translation>
    </message>
    <message>
        <source>No command matches.</source>
        <translation>沒有符合的指令。</translation>
    </message>
    <message numerus="yes">
        <source>%n commands</source>
        <translation>
            <numerusform>%n 個指令</numerusform>
        </translation>
    </message>
    <message>
        <source>Library files left out:</source>
        <translation>無法載入的指令庫檔案：</translation>
    </message>
    <message>
        <source>Insert into K%1</source>
        <translation>插入到 K%1</translation>
    </message>
    <message>
        <source>none</source>
        <translation>無</translation>
    </message>
    <message>
        <source>never tried on equipment</source>
        <translation>從未在設備上試過</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>%1; image: %2</source>
        <translation>%1；影像：%2</translation>
    </message>
    <message>
        <source>This command runs at %1; the image is at %2.</source>
        <translation>這個指令的通訊設定是 %1，影像的是 %2。</translation>
    </message>
    <message>
        <source>The keypad cannot send at %1.</source>
        <translation>鍵盤無法以 %1 送出。</translation>
    </message>
    <message>
        <source>The line settings are shared by all keys; no other key holds a command.</source>
        <translation>通訊設定由所有按鍵共用；其他按鍵沒有指令。</translation>
    </message>
    <message>
        <source>The line settings are shared by all keys: %1 hold commands.</source>
        <translation>通訊設定由所有按鍵共用：%1 已有指令。</translation>
    </message>
    <message>
        <source>Also set the image&apos;s line settings to %1</source>
        <translation>一併把影像的通訊設定改成 %1</translation>
    </message>
    <message>
        <source>The image&apos;s keys hold text (ASCII): K%1 would send only the bytes before the first 00.</source>
        <translation>影像的按鍵資料是文字（ASCII）：K%1 只會送出第一個 00 之前的 bytes。</translation>
    </message>
    <message>
        <source>The command cannot be inserted.</source>
        <translation>指令無法插入。</translation>
    </message>
    <message>
        <source>K%1&apos;s try got the expected reply (%2).</source>
        <translation>K%1 試送得到預期的回應（%2）。</translation>
    </message>
    <message>
        <source>The command cannot be marked as tested.</source>
        <translation>無法標記為已測試。</translation>
    </message>
    <message>
        <source>%1 is marked as tested (%2).</source>
        <translation>%1 已標記為已測試（%2）。</translation>
    </message>
    <message>
        <source>null-modem</source>
        <translation>跳線（null-modem）</translation>
    </message>
    <message>
        <source>straight</source>
        <translation>直通線</translation>
    </message>
    <message>
        <source>K%1: %2</source>
        <translation>K%1：%2</translation>
    </message>
</context>
<context>
    <name>zelbrix::LibraryResults</name>
    <message>
        <source>Command</source>
        <translation>指令</translation>
    </message>
    <message>
        <source>From</source>
        <translation>出處</translation>
    </message>
</context>
<context>
    <name>zelbrix::LibraryText</name>
    <message>
        <source>shipped</source>
        <translation>內建</translation>
    </message>
    <message>
        <source>site</source>
        <translation>站點</translation>
    </message>
    <message>
        <source>personal</source>
        <translation>個人</translation>
    </message>
    <message>
        <source>%1, %2, line %3</source>
        <translation>%1，%2，第 %3 行</translation>
    </message>
    <message>
        <source> (in place of %1)</source>
        <translation>（取代 %1）</translation>
    </message>
    <message>
        <source>the %1 library folder cannot be read</source>
        <translation>%1指令庫資料夾無法讀取</translation>
    </message>
    <message>
        <source>is not a library folder or file</source>
        <translation>不是指令庫資料夾或檔案</translation>
    </message>
    <message>
        <source>the %1 library folder is missing</source>
        <translation>沒有%1指令庫資料夾</translation>
    </message>
    <message>
        <source>%1 bytes: too large for a library file (at most %2)</source>
        <translation>%1 個 byte：指令庫檔案太大（最多 %2）</translation>
    </message>
    <message>
        <source>cannot be read: </source>
        <translation>無法讀取：</translation>
    </message>
    <message>
        <source>%1 is also in %2 (line %3); ids are unique in a place</source>
        <translation>%1 也在 %2 中（第 %3 行）；同一處的 id 不能重複</translation>
    </message>
    <message>
        <source>position %1: %2</source>
        <translation>第 %1 個字元：%2</translation>
    </message>
    <message>
        <source>} closes no parameter; write \x7D for the character</source>
        <translation>} 沒有結束任何參數；這個字元要寫成 \x7D</translation>
    </message>
    <message>
        <source>{ starts no parameter: {name}, or \x7B for the character</source>
        <translation>{ 沒有開始參數：要寫成 {name}，這個字元則寫成 \x7B</translation>
    </message>
    <message>
        <source>{%1} is not one of the command&apos;s parameters</source>
        <translation>{%1} 不是指令的參數</translation>
    </message>
    <message>
        <source>by %1</source>
        <translation>由 %1</translation>
    </message>
    <message>
        <source>on %1</source>
        <translation>於 %1</translation>
    </message>
    <message>
        <source>with %1</source>
        <translation>用 %1</translation>
    </message>
    <message>
        <source>%1 takes %2 parameter values, not %3</source>
        <translation>%1 要 %2 個參數值，不是 %3 個</translation>
    </message>
    <message>
        <source>%1 is not a value of %2 (%3)</source>
        <translation>%1 不是 %2 的值（%3）</translation>
    </message>
    <message>
        <source>%1 bytes; a key holds %2</source>
        <translation>%1 個 byte；一個按鍵最多 %2 個 byte</translation>
    </message>
    <message>
        <source>the checksum would go before byte %1 but covers bytes %2–%3</source>
        <translation>檢查碼會放在第 %1 個 byte 之前，卻涵蓋第 %2–%3 個 byte</translation>
    </message>
    <message>
        <source>%1 is not a format this program reads (it reads %2)</source>
        <translation>%1 不是本程式讀得懂的格式（本程式讀 %2）</translation>
    </message>
    <message>
        <source>must be projector, display, switcher, amplifier, camera or other</source>
        <translation>必須是 projector、display、switcher、amplifier、camera 或 other</translation>
    </message>
    <message>
        <source>must be straight or null-modem</source>
        <translation>必須是 straight 或 null-modem</translation>
    </message>
    <message>
        <source>must be an array of one or more commands</source>
        <translation>必須是含一個以上指令的陣列</translation>
    </message>
    <message>
        <source>is also the id of commands[%1]; ids are unique in a file</source>
        <translation>也是 commands[%1] 的 id；同一檔案中的 id 不能重複</translation>
    </message>
    <message>
        <source>is not a field here (misspelt?)</source>
        <translation>不是這裡的欄位（拼錯了嗎？）</translation>
    </message>
    <message>
        <source> is missing</source>
        <translation> 缺少了</translation>
    </message>
    <message>
        <source>must be a text that is not empty</source>
        <translation>必須是不空白的文字</translation>
    </message>
    <message>
        <source>is longer than %1 characters</source>
        <translation>超過 %1 個字元</translation>
    </message>
    <message>
        <source>must be an array of texts</source>
        <translation>必須是文字的陣列</translation>
    </message>
    <message>
        <source>must be lower-case letters and digits in words joined by &apos;-&apos; (&quot;power-on&quot;), at most %1</source>
        <translation>必須是以 &apos;-&apos; 連接的小寫字母和數字（&quot;power-on&quot;），最多 %1 個字元</translation>
    </message>
    <message>
        <source>must be a whole number from %1 to %2</source>
        <translation>必須是 %1 到 %2 的整數</translation>
    </message>
    <message>
        <source>must be a whole number from %1 to %2 (0x%3 to 0x%4)</source>
        <translation>必須是 %1 到 %2 的整數（0x%3 到 0x%4）</translation>
    </message>
    <message>
        <source> (the maker&apos;s document: title, section, url)</source>
        <translation>（廠商的文件：title、section、url）</translation>
    </message>
    <message>
        <source>must be an object with title, section and url</source>
        <translation>必須是含 title、section 和 url 的物件</translation>
    </message>
    <message>
        <source>must be an object with bit_rate, parity, data_bits and stop_bits</source>
        <translation>必須是含 bit_rate、parity、data_bits 和 stop_bits 的物件</translation>
    </message>
    <message>
        <source>%1 is not a bit rate RS-232 equipment uses</source>
        <translation>%1 不是 RS-232 設備使用的 bit rate</translation>
    </message>
    <message>
        <source>must be none, even or odd</source>
        <translation>必須是 none、even 或 odd</translation>
    </message>
    <message>
        <source>must be the line settings, or an array of them (the maker&apos;s first)</source>
        <translation>必須是通訊設定，或通訊設定的陣列（廠商的放第一個）</translation>
    </message>
    <message>
        <source>is given twice</source>
        <translation>重複出現兩次</translation>
    </message>
    <message>
        <source>must be an object with name and encoding</source>
        <translation>必須是含 name 和 encoding 的物件</translation>
    </message>
    <message>
        <source>must be letters, digits, &apos;_&apos; and &apos;-&apos; (as it is written in {name})</source>
        <translation>必須是字母、數字、&apos;_&apos; 和 &apos;-&apos;（照 {name} 中的寫法）</translation>
    </message>
    <message>
        <source>must be byte, decimal, hex or hex-lower</source>
        <translation>必須是 byte、decimal、hex 或 hex-lower</translation>
    </message>
    <message>
        <source>a byte is one byte wide</source>
        <translation>一個 byte 就是一個 byte 寬</translation>
    </message>
    <message>
        <source> (how many characters the value takes)</source>
        <translation>（值佔幾個字元）</translation>
    </message>
    <message>
        <source>only a decimal value is aligned</source>
        <translation>只有十進位的值會對齊</translation>
    </message>
    <message>
        <source>must be left or right</source>
        <translation>必須是 left 或 right</translation>
    </message>
    <message>
        <source>needs either values (named values) or min and max (a range), not both</source>
        <translation>要有 values（具名的值）或 min 和 max（範圍），不能兩者都有</translation>
    </message>
    <message>
        <source>is below min</source>
        <translation>小於 min</translation>
    </message>
    <message>
        <source>must be an array of one or more {name, value}</source>
        <translation>必須是含一個以上 {name, value} 的陣列</translation>
    </message>
    <message>
        <source>must be an object with name and value</source>
        <translation>必須是含 name 和 value 的物件</translation>
    </message>
    <message>
        <source>is also %1&apos;s value</source>
        <translation>也是 %1 的值</translation>
    </message>
    <message>
        <source>must be an object with id, name and bytes</source>
        <translation>必須是含 id、name 和 bytes 的物件</translation>
    </message>
    <message>
        <source>must be an array of parameters</source>
        <translation>必須是參數的陣列</translation>
    </message>
    <message>
        <source>does not use the parameter {%1}</source>
        <translation>沒有用到參數 {%1}</translation>
    </message>
    <message>
        <source>must be an object with kind, from, to and before_last</source>
        <translation>必須是含 kind、from、to 和 before_last 的物件</translation>
    </message>
    <message>
        <source>%1 is not a checksum kind (sum, xor, or, negsum)</source>
        <translation>%1 不是檢查碼的種類（sum、xor、or、negsum）</translation>
    </message>
    <message>
        <source>%1 bytes with its checksum; a key holds %2</source>
        <translation>加上檢查碼共 %1 個 byte；一個按鍵最多 %2 個 byte</translation>
    </message>
    <message>
        <source>is empty</source>
        <translation>是空的</translation>
    </message>
    <message>
        <source>must be null (never tried on equipment) or an object with by, date and model</source>
        <translation>必須是 null（沒有在設備上試過）或含 by、date 和 model 的物件</translation>
    </message>
    <message>
        <source>says by whom, when or with which model; null when the command was never tried</source>
        <translation>要寫由誰、何時或用哪個型號；沒有試過的指令寫 null</translation>
    </message>
    <message>
        <source>must be a day as YYYY-MM-DD</source>
        <translation>必須是 YYYY-MM-DD 格式的日期</translation>
    </message>
    <message>
        <source>%1 is given twice in one object</source>
        <translation>%1 在同一個物件中出現兩次</translation>
    </message>
    <message>
        <source>the file would not load: </source>
        <translation>檔案將無法載入：</translation>
    </message>
    <message>
        <source>the file would not hold the command as meant</source>
        <translation>檔案將無法照原意存放這個指令</translation>
    </message>
    <message>
        <source>%1 cannot be made</source>
        <translation>無法建立 %1</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>%1 無法寫入：%2</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 無法讀取：%2</translation>
    </message>
    <message>
        <source>there is no command to add</source>
        <translation>沒有要加入的指令</translation>
    </message>
    <message>
        <source>the maker and the family need a name with letters or digits</source>
        <translation>廠牌和系列要有含字母或數字的名稱</translation>
    </message>
    <message>
        <source>the command needs a name with letters or digits</source>
        <translation>指令要有含字母或數字的名稱</translation>
    </message>
    <message>
        <source>a new family needs its source (the maker&apos;s document)</source>
        <translation>新的系列要有出處（廠商的文件）</translation>
    </message>
    <message>
        <source>; mend the file first</source>
        <translation>；請先修正檔案</translation>
    </message>
    <message>
        <source>%1 is at %2; the image is at %3: name another family, or add these settings to the file</source>
        <translation>%1 使用 %2；影像是 %3：請指定別的系列，或把這個設定加進檔案</translation>
    </message>
    <message>
        <source>%1 already has %2: give the command another name</source>
        <translation>%1 已經有 %2：請給指令另一個名稱</translation>
    </message>
    <message>
        <source>%1 has changed since it was loaded; try again</source>
        <translation>%1 在載入之後已經變更；請再試一次</translation>
    </message>
    <message>
        <source>%1 is at %2, %3 at %4: the copy would change the command&apos;s line settings</source>
        <translation>%1 使用 %2，%3 使用 %4：複製會改變指令的通訊設定</translation>
    </message>
    <message>
        <source>%1 cannot be written</source>
        <translation>%1 無法寫入</translation>
    </message>
    <message>
        <source>checksum: %1</source>
        <translation>檢查碼：%1</translation>
    </message>
    <message>
        <source>not JSON: %1</source>
        <translation>不是 JSON：%1</translation>
    </message>
</context>
<context>
    <name>zelbrix::Places</name>
    <message>
        <source>parity</source>
        <translation>parity</translation>
    </message>
    <message>
        <source>bit rate doubler</source>
        <translation>bit rate 倍增</translation>
    </message>
    <message>
        <source>serial mode code</source>
        <translation>序列模式碼</translation>
    </message>
    <message>
        <source>bit rate code</source>
        <translation>bit rate 碼</translation>
    </message>
    <message>
        <source>mode flags</source>
        <translation>模式旗標</translation>
    </message>
    <message>
        <source>outside the image</source>
        <translation>影像之外</translation>
    </message>
    <message>
        <source>outside the image (offset %1)</source>
        <translation>影像之外（位址 %1）</translation>
    </message>
    <message>
        <source>block %1</source>
        <translation>block %1</translation>
    </message>
    <message>
        <source>%1 byte %2</source>
        <translation>%1 第 %2 個 byte</translation>
    </message>
    <message>
        <source>shared %1 (block %2)</source>
        <translation>共用的 %1（block %2）</translation>
    </message>
    <message>
        <source>%1 send count</source>
        <translation>%1 傳送字數</translation>
    </message>
    <message>
        <source>%1 relay</source>
        <translation>%1 連結 Relay</translation>
    </message>
    <message>
        <source>%1 reserved</source>
        <translation>%1 保留</translation>
    </message>
    <message>
        <source>%1 reserved byte %2</source>
        <translation>%1 保留的第 %2 個 byte</translation>
    </message>
    <message>
        <source>%1 command</source>
        <translation>%1 指令</translation>
    </message>
    <message>
        <source>%1 command byte %2</source>
        <translation>%1 指令第 %2 個 byte</translation>
    </message>
    <message>
        <source>offset %1 (%2): expected %3, found %4</source>
        <translation>位址 %1（%2）：應為 %3，實為 %4</translation>
    </message>
</context>
<context>
    <name>zelbrix::PortBar</name>
    <message>
        <source>leads to %1</source>
        <translation>指向 %1</translation>
    </message>
    <message>
        <source>COM Port 無法開啟! 請確認:</source>
        <translation>COM Port 無法開啟! 請確認:</translation>
    </message>
    <message>
        <source> 1 . 通訊埠設定是否正確 </source>
        <translation> 1 . 通訊埠設定是否正確 </translation>
    </message>
    <message>
        <source> 2 . 別的應用程式是否正在使用 COM Port </source>
        <translation> 2 . 別的應用程式是否正在使用 COM Port </translation>
    </message>
    <message>
        <source>Com Port</source>
        <translation>Com Port</translation>
    </message>
    <message>
        <source>The port choice could not be stored.</source>
        <translation>port 的選擇無法儲存。</translation>
    </message>
    <message>
        <source>The port choice was stored, but the settings file had to be rewritten.</source>
        <translation>port 的選擇已儲存，但設定檔必須重新寫入。</translation>
    </message>
    <message>
        <source>Port entries go under [Ports], written so: section and port names are case-sensitive.</source>
        <translation>port 項目要放在 [Ports] 底下，照這樣寫：區段名稱和 port 名稱有分大小寫。</translation>
    </message>
    <message>
        <source>%1: entry not read</source>
        <translation>%1：項目沒有讀取</translation>
    </message>
    <message>
        <source>%1 was closed; pick it in the list to open it again.</source>
        <translation>%1 已關閉；在清單中選它即可再開啟。</translation>
    </message>
    <message>
        <source>%1 leads to no device: %2.</source>
        <translation>%1 沒有對應的裝置：%2。</translation>
    </message>
    <message>
        <source>%1 leads to no device: no port is selected in the list.</source>
        <translation>%1 沒有對應的裝置：清單中沒有選擇 port。</translation>
    </message>
    <message>
        <source>%1 leads to the device %2.
%3</source>
        <translation>%1 對應到裝置 %2。
%3</translation>
    </message>
    <message>
        <source>stands outside [Ports]</source>
        <translation>在 [Ports] 之外</translation>
    </message>
    <message>
        <source>stands under [Ports] as %1, not %2</source>
        <translation>在 [Ports] 底下寫成 %1，而不是 %2</translation>
    </message>
    <message>
        <source>stands under [%1], not [Ports]</source>
        <translation>在 [%1] 底下，而不是 [Ports]</translation>
    </message>
    <message>
        <source>no device</source>
        <translation>沒有裝置</translation>
    </message>
    <message>
        <source>%1=%2 in %3 %4: it is not read, and %5 leads to %6.</source>
        <translation>%3 中的 %1=%2 %4：它沒有被讀取，%5 對應到 %6。</translation>
    </message>
</context>
<context>
    <name>zelbrix::PortsFileText</name>
    <message>
        <source>not a UTF-8 text file (line %1)</source>
        <translation>不是 UTF-8 文字檔（第 %1 行）</translation>
    </message>
    <message>
        <source>it names no port</source>
        <translation>裡面沒有任何 port</translation>
    </message>
</context>
<context>
    <name>zelbrix::Prompter</name>
    <message>
        <source>Unknown error.</source>
        <translation>不明的錯誤。</translation>
    </message>
</context>
<context>
    <name>zelbrix::QtPrompter</name>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>zelbrix::RecentFilesMenu</name>
    <message>
        <source>The list of recent files could not be stored.</source>
        <translation>最近的檔案清單無法儲存。</translation>
    </message>
    <message>
        <source>This file is not there now.</source>
        <translation>這個檔案現在不在了。</translation>
    </message>
</context>
<context>
    <name>zelbrix::RecentFilesText</name>
    <message>
        <source>%1 cannot be written</source>
        <translation>%1 無法寫入</translation>
    </message>
    <message>
        <source>%1 could not be written</source>
        <translation>%1 寫入失敗</translation>
    </message>
</context>
<context>
    <name>zelbrix::RunPanel</name>
    <message>
        <source>裝置沒有回應! 請確認:</source>
        <translation>裝置沒有回應! 請確認:</translation>
    </message>
    <message>
        <source> 1 . 通訊埠設定是否正確 </source>
        <translation> 1 . 通訊埠設定是否正確 </translation>
    </message>
    <message>
        <source> 2 . RS232連結線接好沒 </source>
        <translation> 2 . RS232連結線接好沒 </translation>
    </message>
    <message>
        <source> 3 . 電源是否有給電</source>
        <translation> 3 . 電源是否有給電</translation>
    </message>
    <message>
        <source>開&apos;始燒錄</source>
        <translation>開&apos;始燒錄</translation>
    </message>
    <message>
        <source>讀取 Flash 內容</source>
        <translation>讀取 Flash 內容</translation>
    </message>
    <message>
        <source>進度</source>
        <translation>進度</translation>
    </message>
    <message>
        <source>BYTES</source>
        <translation>BYTES</translation>
    </message>
    <message>
        <source>A comparison with the device is going: leaving stops it, and its result is not shown.</source>
        <translation>正在與裝置比對：離開會停止比對，結果不會顯示。</translation>
    </message>
    <message>
        <source>A read run is going: leaving stops it, and the editor does not get the device&apos;s flash.</source>
        <translation>正在讀取：離開會停止讀取，編輯器拿不到裝置的 Flash 內容。</translation>
    </message>
    <message>
        <source>A programming run is verifying the device: leaving stops it, and whether the device holds the image stays unknown.</source>
        <translation>正在檢驗裝置：離開會停止檢驗，裝置中是否為這個影像將無從得知。</translation>
    </message>
    <message>
        <source>A programming run is going: leaving stops it, and the device will be left half-programmed.</source>
        <translation>正在燒錄：離開會停止燒錄，裝置只會燒錄了一部分。</translation>
    </message>
    <message>
        <source>Stop the run and leave?</source>
        <translation>停止執行並離開嗎？</translation>
    </message>
    <message>
        <source>Run stopped</source>
        <translation>已停止執行</translation>
    </message>
</context>
<context>
    <name>zelbrix::SettingsPanel</name>
    <message>
        <source>上</source>
        <translation>上</translation>
    </message>
    <message>
        <source>停</source>
        <translation>停</translation>
    </message>
    <message>
        <source>下</source>
        <translation>下</translation>
    </message>
    <message>
        <source>With 12 Keys</source>
        <translation>With 12 Keys</translation>
    </message>
    <message>
        <source>Relay 觸發式</source>
        <translation>Relay 觸發式</translation>
    </message>
    <message>
        <source>UART Setting</source>
        <translation>UART Setting</translation>
    </message>
    <message>
        <source>TYPE</source>
        <translation>TYPE</translation>
    </message>
    <message>
        <source>Bit / Sec</source>
        <translation>Bit / Sec</translation>
    </message>
    <message>
        <source>Parity</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>Data bit</source>
        <translation>Data bit</translation>
    </message>
    <message>
        <source>Stop bit</source>
        <translation>Stop bit</translation>
    </message>
    <message>
        <source>以 ASCII 方式下達</source>
        <translation>以 ASCII 方式下達</translation>
    </message>
</context>
<context>
    <name>zelbrix::SheetActions</name>
    <message>
        <source>The sheet could not be printed.</source>
        <translation>設定表無法列印。</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>PDF 檔（*.pdf）</translation>
    </message>
    <message>
        <source>The sheet could not be written to
%1

%2</source>
        <translation>設定表無法寫到
%1

%2</translation>
    </message>
</context>
<context>
    <name>zelbrix::SlotTile</name>
    <message>
        <source>Slot %1 %2: %3</source>
        <translation>燒錄座 %1 %2：%3</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>連線中...</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>已停止</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>待機</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>執行中</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>失敗</translation>
    </message>
    <message>
        <source>%1 s left</source>
        <translation>剩 %1 秒</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 秒</translation>
    </message>
    <message>
        <source>Record not written: %1</source>
        <translation>記錄未寫入：%1</translation>
    </message>
</context>
<context>
    <name>zelbrix::StationCounters</name>
    <message>
        <source>Counts</source>
        <translation>計數</translation>
    </message>
    <message>
        <source>Of the failed, those where no device answered the handshake: the fixture may be empty.</source>
        <translation>失敗之中，交握時沒有裝置回應的：治具上可能沒有裝置。</translation>
    </message>
    <message>
        <source>Runs stopped with Esc or by closing: not devices, and not counted per hour.</source>
        <translation>用 Esc 或關閉停止的執行：不算裝置，也不算進每小時。</translation>
    </message>
    <message>
        <source>Runs that did not start because the port could not be used: not devices, and not counted per hour.</source>
        <translation>port 無法使用而沒有開始的執行：不算裝置，也不算進每小時。</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>歸零</translation>
    </message>
    <message>
        <source>OK: %1</source>
        <translation>成功：%1</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>失敗：%1</translation>
    </message>
    <message>
        <source>No device answered: %1</source>
        <translation>無裝置回應：%1</translation>
    </message>
    <message>
        <source>Per hour: %1</source>
        <translation>每小時：%1 台</translation>
    </message>
    <message>
        <source>Stopped: %1</source>
        <translation>已停止：%1</translation>
    </message>
    <message>
        <source>Not started: %1</source>
        <translation>未開始：%1</translation>
    </message>
</context>
<context>
    <name>zelbrix::StationDatabasePanel</name>
    <message>
        <source>Database...</source>
        <translation>資料庫...</translation>
    </message>
    <message>
        <source>database: the URL in the settings file cannot be used (%1); records are not shipped</source>
        <translation>資料庫：設定檔中的網址不能使用（%1），記錄沒有送出</translation>
    </message>
    <message>
        <source>database: none</source>
        <translation>資料庫：不使用</translation>
    </message>
    <message numerus="yes">
        <source>database: %n records waiting, last error %1</source>
        <translation>
            <numerusform>資料庫：%n 筆記錄等待送出，最後的錯誤：%1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>database: %n records waiting</source>
        <translation>
            <numerusform>資料庫：%n 筆記錄等待送出</numerusform>
        </translation>
    </message>
    <message>
        <source>database: every other record shipped to %1</source>
        <translation>資料庫：其餘的記錄都已送到 %1</translation>
    </message>
    <message>
        <source>database: every record shipped to %1</source>
        <translation>資料庫：記錄都已送到 %1</translation>
    </message>
    <message numerus="yes">
        <source>database: %n lines set aside, not shipped (no records, or refused by the database); the first: %1</source>
        <translation>
            <numerusform>資料庫：%n 行擱置，沒有送出（不是記錄，或被資料庫拒絕），第一行：%1</numerusform>
        </translation>
    </message>
    <message>
        <source>Database</source>
        <translation>資料庫</translation>
    </message>
    <message>
        <source>Records are shipped to the plant&apos;s PostgreSQL database as well:
postgresql://user@host:port/database (empty: none)
The password does not go here: put it in ~/.pgpass or PGPASSWORD.</source>
        <translation>記錄也送到工廠的 PostgreSQL 資料庫：
postgresql://使用者@主機:port/資料庫（空白：不送）
密碼不放在這裡：放在 ~/.pgpass 或 PGPASSWORD。</translation>
    </message>
    <message>
        <source>The database cannot be used.</source>
        <translation>資料庫無法使用。</translation>
    </message>
</context>
<context>
    <name>zelbrix::StationImagePanel</name>
    <message>
        <source>%1, %2 bit/s; %3</source>
        <translation>%1，%2 bit/s；%3</translation>
    </message>
    <message>
        <source>no key has a command</source>
        <translation>沒有按鍵有指令</translation>
    </message>
    <message>
        <source>keys with commands: %1</source>
        <translation>有指令的按鍵：%1</translation>
    </message>
    <message>
        <source>Image File</source>
        <translation>燒錄檔</translation>
    </message>
    <message>
        <source>Open...</source>
        <translation>開啟...</translation>
    </message>
    <message>
        <source>Use the Editor&apos;s Image</source>
        <translation>使用編輯器的檔案</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>重新載入</translation>
    </message>
    <message>
        <source>(no image file loaded)</source>
        <translation>（尚未載入燒錄檔）</translation>
    </message>
    <message>
        <source>(unsaved content of the editor)</source>
        <translation>（編輯器中未存檔的內容）</translation>
    </message>
    <message>
        <source> (editor)</source>
        <translation>（編輯器）</translation>
    </message>
    <message>
        <source>The editor&apos;s content is not saved to a file: records have an empty image and are marked image_unsaved.</source>
        <translation>編輯器的內容沒有存成檔案：記錄的 image 是空的，並標示 image_unsaved。</translation>
    </message>
    <message>
        <source>The editor&apos;s content differs from %1 (unsaved edits): records are marked image_unsaved, and the SHA-256 is that of the editor&apos;s content.</source>
        <translation>編輯器的內容與 %1 不同（有未存檔的編輯）：記錄標示 image_unsaved，SHA-256 是編輯器內容的。</translation>
    </message>
    <message>
        <source>Later edits in the editor do not reach the station: to use them, press “Use the Editor&apos;s Image” again.</source>
        <translation>之後在編輯器中的修改不會傳到這裡：要用新的內容，再按「使用編輯器的檔案」。</translation>
    </message>
    <message>
        <source>The image file has changed on disk: the content as loaded is still used (SHA-256 %1); press “Reload” to use the new content.</source>
        <translation>燒錄檔在磁碟上已變更：仍使用載入時的內容（SHA-256 %1），按「重新載入」改用新的內容。</translation>
    </message>
    <message>
        <source>The image file could not be opened.</source>
        <translation>燒錄檔無法開啟。</translation>
    </message>
    <message>
        <source>Open Image File</source>
        <translation>開啟燒錄檔</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>所有檔案（*）</translation>
    </message>
</context>
<context>
    <name>zelbrix::StationRecordPanel</name>
    <message>
        <source>Production Record</source>
        <translation>生產記錄</translation>
    </message>
    <message>
        <source>Change Record File...</source>
        <translation>變更記錄檔...</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>開啟資料夾</translation>
    </message>
    <message>
        <source>Tried again every %1 s; for now they are only in memory.</source>
        <translation>每 %1 秒再試一次；它們現在只在記憶體中。</translation>
    </message>
    <message>
        <source>Tried again every %1 s; until then they are kept in %2.</source>
        <translation>每 %1 秒再試一次；寫入之前保存在 %2。</translation>
    </message>
    <message>
        <source>The record file %1 is on a network file system and also holds records of other computers (%2): two computers appending to one file on a network can overwrite each other&apos;s records. Give each station a record file of its own (zelbrix-cli report reads many files together).</source>
        <translation>記錄檔 %1 在網路檔案系統上，其中也有其他電腦（%2）的記錄：兩台電腦附加到網路上的同一個檔案時可能互相覆蓋記錄。每個燒錄站請用自己的記錄檔（zelbrix-cli report 可以一起讀多個檔案）。</translation>
    </message>
    <message>
        <source>One file per day</source>
        <translation>每天一個檔案</translation>
    </message>
    <message>
        <source>Production Record File</source>
        <translation>生產記錄檔</translation>
    </message>
    <message>
        <source>Production records (*.jsonl)</source>
        <translation>生產記錄（*.jsonl）</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>所有檔案（*）</translation>
    </message>
    <message>
        <source>The production record file cannot be used.</source>
        <translation>生產記錄檔無法使用。</translation>
    </message>
    <message numerus="yes">
        <source>%n records not written: %1</source>
        <translation>
            <numerusform>%n 筆記錄未寫入：%1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>zelbrix::StationSlotsDialog</name>
    <message>
        <source>Port:</source>
        <translation>Port：</translation>
    </message>
    <message>
        <source>Slots</source>
        <translation>燒錄座</translation>
    </message>
    <message>
        <source>Slots (in order: slot 1, 2, 3...):</source>
        <translation>燒錄座（依序為第 1、2、3... 座）：</translation>
    </message>
    <message>
        <source>COM1 or /dev/serial/by-path/...</source>
        <translation>COM1 或 /dev/serial/by-path/...</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>新增</translation>
    </message>
    <message>
        <source>Import...</source>
        <translation>匯入...</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>下移</translation>
    </message>
    <message>
        <source>This port cannot be a slot.</source>
        <translation>這個 port 不能成為燒錄座。</translation>
    </message>
    <message>
        <source>Import Ports File</source>
        <translation>匯入 ports 檔</translation>
    </message>
    <message>
        <source>Ports files (*.ports *.txt)</source>
        <translation>Ports 檔（*.ports *.txt）</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>所有檔案（*）</translation>
    </message>
    <message>
        <source>The ports file could not be read.</source>
        <translation>ports 檔無法讀取。</translation>
    </message>
    <message>
        <source>The slots cannot be used.</source>
        <translation>燒錄座無法使用。</translation>
    </message>
</context>
<context>
    <name>zelbrix::StationWindow</name>
    <message>
        <source>ZELBRIX Production Station</source>
        <translation>ZELBRIX 生產燒錄站</translation>
    </message>
    <message>
        <source>Keys: 1–9, 0 start slot 1–10   Space / Enter start all idle slots   Esc stops all</source>
        <translation>鍵盤：1–9、0 開始第 1–10 座   空白鍵 / Enter 開始所有待機的座   Esc 停止全部</translation>
    </message>
    <message>
        <source>Some slots in the settings file cannot be used:
%1</source>
        <translation>設定檔中的燒錄座有些不能使用：
%1</translation>
    </message>
    <message>
        <source>Job</source>
        <translation>工作</translation>
    </message>
    <message>
        <source>Program and Verify</source>
        <translation>燒錄並檢驗</translation>
    </message>
    <message>
        <source>Verify Only</source>
        <translation>只檢驗</translation>
    </message>
    <message>
        <source>Slots...</source>
        <translation>燒錄座...</translation>
    </message>
    <message>
        <source>No slots yet: press “Slots...” to add ports.</source>
        <translation>還沒有燒錄座：按「燒錄座...」加入 port。</translation>
    </message>
    <message>
        <source>The slots cannot be changed while slots are running.</source>
        <translation>燒錄座執行中時不能變更燒錄座。</translation>
    </message>
    <message>
        <source>The slots could not be changed.</source>
        <translation>燒錄座無法變更。</translation>
    </message>
    <message>
        <source>No image file loaded: open an image file first.</source>
        <translation>尚未載入燒錄檔：先開啟燒錄檔。</translation>
    </message>
    <message numerus="yes">
        <source>Stop all running slots (%n)?</source>
        <translation>
            <numerusform>停止所有執行中的燒錄座（%n 座）嗎？</numerusform>
        </translation>
    </message>
    <message>
        <source>Devices being programmed are left half-programmed and must be programmed again.</source>
        <translation>燒錄中的裝置會只燒錄了一部分，要重新燒錄。</translation>
    </message>
    <message numerus="yes">
        <source>Closing: waiting for %n slots to stop and their records to be written...</source>
        <translation>
            <numerusform>正在關閉：等待 %n 座停止並寫入記錄...</numerusform>
        </translation>
    </message>
    <message>
        <source>Closing: waiting for the records to be written to %1 ...</source>
        <translation>正在關閉：等待生產記錄寫入 %1 ...</translation>
    </message>
    <message numerus="yes">
        <source>%n slots are running. Stop them and close the production station?</source>
        <translation>
            <numerusform>有 %n 座正在執行。停止它們並關閉生產燒錄站嗎？</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n records not written. Close the production station anyway?</source>
        <translation>
            <numerusform>%n 筆記錄未寫入。仍要關閉生產燒錄站嗎？</numerusform>
        </translation>
    </message>
    <message>
        <source>They are only in memory: once the station is closed they are lost.</source>
        <translation>它們只在記憶體中：關閉之後就遺失了。</translation>
    </message>
    <message>
        <source>They are kept in %1 and written to the record file when the production station is opened next.</source>
        <translation>它們保存在 %1，下次開啟生產燒錄站時會再寫入記錄檔。</translation>
    </message>
</context>
<context>
    <name>zelbrix::Status</name>
    <message>
        <source>COM Port 準備燒錄</source>
        <translation>COM Port 準備燒錄</translation>
    </message>
    <message>
        <source>COM Port 無法開啟</source>
        <translation>COM Port 無法開啟</translation>
    </message>
    <message>
        <source>裝置無回應</source>
        <translation>裝置無回應</translation>
    </message>
    <message>
        <source>燒錄中...</source>
        <translation>燒錄中...</translation>
    </message>
    <message>
        <source>檢驗內容中 ...</source>
        <translation>檢驗內容中 ...</translation>
    </message>
    <message>
        <source>檢驗內容失敗 !</source>
        <translation>檢驗內容失敗 !</translation>
    </message>
    <message>
        <source>檢驗內容成功 </source>
        <translation>檢驗內容成功 </translation>
    </message>
    <message>
        <source>讀取中...</source>
        <translation>讀取中...</translation>
    </message>
    <message>
        <source>讀取完畢...</source>
        <translation>讀取完畢...</translation>
    </message>
    <message>
        <source>Identical</source>
        <translation>比對相同</translation>
    </message>
    <message>
        <source>Differences:</source>
        <translation>比對不同</translation>
    </message>
</context>
<context>
    <name>zelbrix::TForm1</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>Recent &amp;Files</source>
        <translation>最近的檔案(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>S&amp;ave as...</source>
        <translation>S&amp;ave as...</translation>
    </message>
    <message>
        <source>&amp;Compare With File…</source>
        <translation>與檔案比對(&amp;C)…</translation>
    </message>
    <message>
        <source>Print S&amp;heet…</source>
        <translation>列印設定表(&amp;H)…</translation>
    </message>
    <message>
        <source>&amp;Export Sheet as PDF…</source>
        <translation>匯出設定表為 PDF(&amp;E)…</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>編輯(&amp;E)</translation>
    </message>
    <message>
        <source>Clear &amp;Marks</source>
        <translation>清除標示(&amp;M)</translation>
    </message>
    <message>
        <source>Copy Command</source>
        <translation>複製指令</translation>
    </message>
    <message>
        <source>Append Checksum…</source>
        <translation>附加檢查碼…</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>檢視(&amp;V)</translation>
    </message>
    <message>
        <source>Programmer</source>
        <translation>Programmer</translation>
    </message>
    <message>
        <source>&amp;Programming Flash</source>
        <translation>&amp;Programming Flash</translation>
    </message>
    <message>
        <source>&amp;Read From Flash</source>
        <translation>&amp;Read From Flash</translation>
    </message>
    <message>
        <source>&amp;Compare With Flash</source>
        <translation>與 Flash 比對(&amp;C)</translation>
    </message>
    <message>
        <source>Production &amp;Station…</source>
        <translation>生產燒錄站(&amp;S)…</translation>
    </message>
    <message>
        <source>&amp;Try Key on Equipment…</source>
        <translation>在設備上試送按鍵指令(&amp;T)…</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開啟</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>存檔</translation>
    </message>
    <message>
        <source>The image in the window has changes that are not saved.
Do you want to save them before the device&apos;s image replaces it?</source>
        <translation>視窗中的影像有未存檔的修改。
裝置的影像取代它之前要先存檔嗎？</translation>
    </message>
    <message>
        <source>Insert from Library…</source>
        <translation>從指令庫插入…</translation>
    </message>
    <message>
        <source>Add to Library…</source>
        <translation>加入指令庫…</translation>
    </message>
    <message>
        <source>A run is active; the command cannot be inserted now.</source>
        <translation>燒錄或讀取進行中，現在不能插入指令。</translation>
    </message>
</context>
<context>
    <name>zelbrix::TForm2</name>
    <message>
        <source>警告</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>確認</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>放棄</source>
        <translation>放棄</translation>
    </message>
</context>
<context>
    <name>zelbrix::TForm3</name>
    <message>
        <source>警告</source>
        <translation>警告</translation>
    </message>
    <message>
        <source> 確定要離開嗎 ?</source>
        <translation> 確定要離開嗎 ?</translation>
    </message>
    <message>
        <source>存檔並離開</source>
        <translation>存檔並離開</translation>
    </message>
    <message>
        <source>離開</source>
        <translation>離開</translation>
    </message>
    <message>
        <source>放棄</source>
        <translation>放棄</translation>
    </message>
</context>
<context>
    <name>zelbrix::TryList</name>
    <message>
        <source>Time</source>
        <translation>時間</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>按鍵</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>送出</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>回應</translation>
    </message>
    <message>
        <source>Tries</source>
        <translation>試送記錄</translation>
    </message>
    <message numerus="yes">
        <source>%1 (%n bytes, the first %2 ms after sending)</source>
        <translation>
            <numerusform>%1（%n 個 byte，第一個 byte 在送出後 %2 ms）</numerusform>
        </translation>
    </message>
    <message>
        <source> (more bytes followed)</source>
        <translation>（之後還有 bytes）</translation>
    </message>
    <message>
        <source>No reply within %1 ms</source>
        <translation>沒有回應（等待 %1 ms）</translation>
    </message>
    <message>
        <source>Port unavailable: %1</source>
        <translation>Port 無法使用：%1</translation>
    </message>
</context>
<context>
    <name>zelbrix::TrySettingsBox</name>
    <message>
        <source>use these in the image</source>
        <translation>用在影像中</translation>
    </message>
    <message>
        <source>Bit / Sec</source>
        <translation>Bit / Sec</translation>
    </message>
    <message>
        <source>Parity</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>Data bit</source>
        <translation>Data bit</translation>
    </message>
    <message>
        <source>Stop bit</source>
        <translation>Stop bit</translation>
    </message>
    <message>
        <source>Settings for the Try</source>
        <translation>試送的設定</translation>
    </message>
    <message>
        <source>Take the Image&apos;s Settings</source>
        <translation>取回影像的設定</translation>
    </message>
    <message>
        <source>Choose a bit rate.</source>
        <translation>請選擇 bit rate。</translation>
    </message>
</context>
<context>
    <name>zelbrix::TryWindow</name>
    <message>
        <source>Send</source>
        <translation>送出</translation>
    </message>
    <message>
        <source>Send all keys</source>
        <translation>送出所有按鍵</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port：</translation>
    </message>
    <message>
        <source>Try Key on Equipment</source>
        <translation>在設備上試送按鍵指令</translation>
    </message>
    <message>
        <source>COM1 or /dev/serial/by-id/...</source>
        <translation>COM1 或 /dev/serial/by-id/...</translation>
    </message>
    <message>
        <source>Copy List</source>
        <translation>複製清單</translation>
    </message>
    <message>
        <source>Key:</source>
        <translation>按鍵：</translation>
    </message>
    <message>
        <source>Wait for a reply:</source>
        <translation>等待回應：</translation>
    </message>
    <message>
        <source>Pause between keys:</source>
        <translation>按鍵間隔：</translation>
    </message>
    <message>
        <source>Hex:</source>
        <translation>十六進位：</translation>
    </message>
    <message>
        <source>Text:</source>
        <translation>文字：</translation>
    </message>
    <message>
        <source>The settings could not be written into the image.</source>
        <translation>設定無法寫入影像。</translation>
    </message>
    <message>
        <source>The keypad sends K%1&apos;s command as infrared; this try sends the same bytes as serial data (some IR blasters take serial input).</source>
        <translation>鍵盤以紅外線送出 K%1 的指令；這裡的試送以序列資料送出同樣的 bytes（有些紅外線發射器接受序列輸入）。</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>K%1 has no bytes to send.</source>
        <translation>K%1 沒有要送出的 bytes。</translation>
    </message>
    <message>
        <source>Choose a bit rate.</source>
        <translation>請選擇 bit rate。</translation>
    </message>
    <message numerus="yes">
        <source>Sent %n bytes: %1  &quot;%2&quot;</source>
        <translation>
            <numerusform>送出 %n 個 byte：%1  &quot;%2&quot;</numerusform>
        </translation>
    </message>
    <message>
        <source>Waiting for a reply...</source>
        <translation>等待回應...</translation>
    </message>
    <message>
        <source>A programming or read run is under way; the settings cannot change now.</source>
        <translation>燒錄或讀取進行中，設定現在不能變更。</translation>
    </message>
</context>
</TS>
