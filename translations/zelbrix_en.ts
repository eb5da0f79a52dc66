<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>ImageSheet</name>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>(not saved to a file)</source>
        <translation>(not saved to a file)</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>ZELBRIX configuration sheet</source>
        <translation>ZELBRIX configuration sheet</translation>
    </message>
    <message>
        <source>Shared settings</source>
        <translation>Shared settings</translation>
    </message>
    <message>
        <source>Shared settings that differ from block 0:</source>
        <translation>Shared settings that differ from block 0:</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>Relay</source>
        <translation>Relay</translation>
    </message>
    <message>
        <source>Command (hexadecimal, then as text)</source>
        <translation>Command (hexadecimal, then as text)</translation>
    </message>
    <message>
        <source>(nothing sent)</source>
        <translation>(nothing sent)</translation>
    </message>
    <message>
        <source>%1, keys continued</source>
        <translation>%1, keys continued</translation>
    </message>
    <message>
        <source>unsaved image</source>
        <translation>unsaved image</translation>
    </message>
    <message>
        <source>ZELBRIX configuration sheet: %1</source>
        <translation>ZELBRIX configuration sheet: %1</translation>
    </message>
    <message>
        <source>the PDF could not be made</source>
        <translation>the PDF could not be made</translation>
    </message>
    <message>
        <source>Command (hexadecimal)</source>
        <translation>Command (hexadecimal)</translation>
    </message>
    <message>
        <source>Stored past the count, not sent:</source>
        <translation>Stored past the count, not sent:</translation>
    </message>
</context>
<context>
    <name>zelbrix::CauseWords</name>
    <message>
        <source>holds a NUL character, which no device path has</source>
        <translation>holds a NUL character, which no device path has</translation>
    </message>
    <message>
        <source>holds bytes that are no UTF-8 text (read as U+FFFD)</source>
        <translation>holds bytes that are no UTF-8 text (read as U+FFFD)</translation>
    </message>
    <message>
        <source>The device sent only %1 of %2 bytes.</source>
        <translation>The device sent only %1 of %2 bytes.</translation>
    </message>
    <message numerus="yes">
        <source>%n bytes differ, the first %1:</source>
        <translation>
            <numerusform>%n byte differs, the first %1:</numerusform>
            <numerusform>%n bytes differ, the first %1:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n bytes differ:</source>
        <translation>
            <numerusform>%n byte differs:</numerusform>
            <numerusform>%n bytes differ:</numerusform>
        </translation>
    </message>
    <message>
        <source>  offset %1 (%2): expected %3, found %4</source>
        <translation>  offset %1 (%2): expected %3, found %4</translation>
    </message>
    <message>
        <source>There is no such device. Check that the adapter is plugged in, or point the port name at the right device (see the README).</source>
        <translation>There is no such device. Check that the adapter is plugged in, or point the port name at the right device (see the README).</translation>
    </message>
    <message>
        <source>Permission denied. Give your user access to the device, for example: sudo usermod -aG dialout $USER, then log out and in again.</source>
        <translation>Permission denied. Give your user access to the device, for example: sudo usermod -aG dialout $USER, then log out and in again.</translation>
    </message>
    <message>
        <source>The device is busy: another program (or another copy of this one) holds it.</source>
        <translation>The device is busy: another program (or another copy of this one) holds it.</translation>
    </message>
    <message>
        <source>the device is busy: process %1 holds it, lock file %2</source>
        <translation>the device is busy: process %1 holds it, lock file %2</translation>
    </message>
    <message>
        <source>Close that program, or wait for its run to end, and try again.</source>
        <translation>Close that program, or wait for its run to end, and try again.</translation>
    </message>
    <message>
        <source>The device could not be set up as a serial port.</source>
        <translation>The device could not be set up as a serial port.</translation>
    </message>
    <message>
        <source>the [Ports] entry %1 in %2 %3</source>
        <translation>the [Ports] entry %1 in %2 %3</translation>
    </message>
    <message>
        <source>the [Ports] entry %1 in %2 is split at its commas and cannot be read back exactly as written; put the whole path in double quotes: %1=&quot;...&quot;</source>
        <translation>the [Ports] entry %1 in %2 is split at its commas and cannot be read back exactly as written; put the whole path in double quotes: %1=&quot;...&quot;</translation>
    </message>
    <message>
        <source>the [Ports] entry %1 in %2 is not a device path</source>
        <translation>the [Ports] entry %1 in %2 is not a device path</translation>
    </message>
    <message>
        <source>%1 cannot be written</source>
        <translation>%1 cannot be written</translation>
    </message>
    <message>
        <source>%1: the settings store cannot be written</source>
        <translation>%1: the settings store cannot be written</translation>
    </message>
    <message>
        <source>%1: the settings store is damaged</source>
        <translation>%1: the settings store is damaged</translation>
    </message>
    <message>
        <source>%1 was damaged: it has been rewritten, and the lines that could not be read are gone. Check its [Ports] entries.</source>
        <translation>%1 was damaged: it has been rewritten, and the lines that could not be read are gone. Check its [Ports] entries.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; %2</source>
        <translation>&apos;%1&apos; %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is neither a port name (COM1 to COM%2) nor a device path (a path contains &apos;/&apos;)</source>
        <translation>&apos;%1&apos; is neither a port name (COM1 to COM%2) nor a device path (a path contains &apos;/&apos;)</translation>
    </message>
    <message>
        <source>%1 leads to no device</source>
        <translation>%1 leads to no device</translation>
    </message>
    <message>
        <source>port %1 is given twice</source>
        <translation>port %1 is given twice</translation>
    </message>
    <message>
        <source>%1 and %2 are the same port (%3)</source>
        <translation>%1 and %2 are the same port (%3)</translation>
    </message>
    <message>
        <source>the device answered the handshake with %1, not %2</source>
        <translation>the device answered the handshake with %1, not %2</translation>
    </message>
    <message>
        <source>the device did not answer the handshake</source>
        <translation>the device did not answer the handshake</translation>
    </message>
    <message>
        <source>the device answered write frame %1 of %2 with %3, not %4</source>
        <translation>the device answered write frame %1 of %2 with %3, not %4</translation>
    </message>
    <message>
        <source>the device did not acknowledge write frame %1 of %2</source>
        <translation>the device did not acknowledge write frame %1 of %2</translation>
    </message>
    <message>
        <source>the device sent only %1 of %2 bytes of its flash</source>
        <translation>the device sent only %1 of %2 bytes of its flash</translation>
    </message>
    <message>
        <source>%1. %2</source>
        <translation>%1. %2</translation>
    </message>
    <message>
        <source>the device vanished before the run began</source>
        <translation>the device vanished before the run began</translation>
    </message>
    <message>
        <source>the device vanished at write frame %1 of %2</source>
        <translation>the device vanished at write frame %1 of %2</translation>
    </message>
    <message>
        <source>the device vanished during the verification, at tick %1 of %2</source>
        <translation>the device vanished during the verification, at tick %1 of %2</translation>
    </message>
    <message>
        <source>the device vanished during the read, at tick %1 of %2</source>
        <translation>the device vanished during the read, at tick %1 of %2</translation>
    </message>
    <message>
        <source>The device is busy: the editor holds it open (%1). Pick another port in the editor to use this one here.</source>
        <translation>The device is busy: the editor holds it open (%1). Pick another port in the editor to use this one here.</translation>
    </message>
    <message>
        <source>could not start a thread for this port</source>
        <translation>could not start a thread for this port</translation>
    </message>
    <message>
        <source>The editor holds %1 open as its programming port: its device is the keypad, not the equipment. Pick the port the equipment is on.</source>
        <translation>The editor holds %1 open as its programming port: its device is the keypad, not the equipment. Pick the port the equipment is on.</translation>
    </message>
    <message>
        <source>it could not be opened: %1</source>
        <translation>it could not be opened: %1</translation>
    </message>
    <message>
        <source>the device vanished while the command was sent (at byte %1 of %2)</source>
        <translation>the device vanished while the command was sent (at byte %1 of %2)</translation>
    </message>
    <message>
        <source>the device vanished while the reply was awaited</source>
        <translation>the device vanished while the reply was awaited</translation>
    </message>
    <message numerus="yes">
        <source>the device vanished during the reply (%n bytes had come)</source>
        <translation>
            <numerusform>the device vanished during the reply (%n byte had come)</numerusform>
            <numerusform>the device vanished during the reply (%n bytes had come)</numerusform>
        </translation>
    </message>
    <message>
        <source>no reply within %1 ms</source>
        <translation>no reply within %1 ms</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>only %1 of the line&apos;s %2 bytes were written (is the disk full?)</source>
        <translation>only %1 of the line&apos;s %2 bytes were written (is the disk full?)</translation>
    </message>
    <message>
        <source>the database must be given as postgresql://user@host:port/dbname</source>
        <translation>the database must be given as postgresql://user@host:port/dbname</translation>
    </message>
    <message>
        <source>the database URL is not a valid URL</source>
        <translation>the database URL is not a valid URL</translation>
    </message>
    <message>
        <source>the database URL holds a password: take it out, and put the password in ~/.pgpass or PGPASSWORD</source>
        <translation>the database URL holds a password: take it out, and put the password in ~/.pgpass or PGPASSWORD</translation>
    </message>
    <message>
        <source>the database URL names no database (postgresql://user@host:port/dbname)</source>
        <translation>the database URL names no database (postgresql://user@host:port/dbname)</translation>
    </message>
    <message>
        <source>the database URL has a fragment (#...)</source>
        <translation>the database URL has a fragment (#...)</translation>
    </message>
    <message>
        <source>sslmode must be one of %1, not &apos;%2&apos;</source>
        <translation>sslmode must be one of %1, not &apos;%2&apos;</translation>
    </message>
    <message>
        <source>the URL&apos;s host= must be a socket&apos;s folder (starting with /)</source>
        <translation>the URL&apos;s host= must be a socket&apos;s folder (starting with /)</translation>
    </message>
    <message>
        <source>the database URL has an unknown parameter &apos;%1&apos; (known: sslmode, host)</source>
        <translation>the database URL has an unknown parameter &apos;%1&apos; (known: sslmode, host)</translation>
    </message>
    <message>
        <source>%1: given up: the program is ending</source>
        <translation>%1: given up: the program is ending</translation>
    </message>
    <message>
        <source>%1: no answer within %2 s</source>
        <translation>%1: no answer within %2 s</translation>
    </message>
    <message>
        <source>the PostgreSQL driver of Qt SQL (QPSQL) is not installed; on Debian: apt install libqt6sql6-psql</source>
        <translation>the PostgreSQL driver of Qt SQL (QPSQL) is not installed; on Debian: apt install libqt6sql6-psql</translation>
    </message>
    <message>
        <source>%1: the database&apos;s records have schema version %2; this program uses version %3</source>
        <translation>%1: the database&apos;s records have schema version %2; this program uses version %3</translation>
    </message>
    <message>
        <source>%1: it has a table production_records that this program did not make (no production_records_schema)</source>
        <translation>%1: it has a table production_records that this program did not make (no production_records_schema)</translation>
    </message>
    <message>
        <source>%1: it has no production records table yet: make it with zelbrix-cli records init-db --db %1</source>
        <translation>%1: it has no production records table yet: make it with zelbrix-cli records init-db --db %1</translation>
    </message>
    <message>
        <source>The slots cannot be changed while slots are running.</source>
        <translation>The slots cannot be changed while slots are running.</translation>
    </message>
    <message>
        <source>The slots could not be stored: %1</source>
        <translation>The slots could not be stored: %1</translation>
    </message>
    <message>
        <source>%1: the record file cannot be written: %2</source>
        <translation>%1: the record file cannot be written: %2</translation>
    </message>
    <message>
        <source>The record file setting could not be stored: %1</source>
        <translation>The record file setting could not be stored: %1</translation>
    </message>
    <message>
        <source>even parity</source>
        <translation>even parity</translation>
    </message>
    <message>
        <source>odd parity</source>
        <translation>odd parity</translation>
    </message>
    <message>
        <source>no parity</source>
        <translation>no parity</translation>
    </message>
    <message numerus="yes">
        <source>%1 bit/s, %2 data bits, %3, %n stop bits</source>
        <translation>
            <numerusform>%1 bit/s, %2 data bits, %3, %n stop bit</numerusform>
            <numerusform>%1 bit/s, %2 data bits, %3, %n stop bits</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>zelbrix::CellNavigation</name>
    <message>
        <source>cell %1: %2 (%3) %4</source>
        <translation>cell %1: %2 (%3) %4</translation>
    </message>
</context>
<context>
    <name>zelbrix::ChecksumDialog</name>
    <message>
        <source>Append Checksum</source>
        <translation>Append Checksum</translation>
    </message>
    <message>
        <source>sum (mod 256)</source>
        <translation>sum (mod 256)</translation>
    </message>
    <message>
        <source>two&apos;s complement of the sum (−sum mod 256)</source>
        <translation>two&apos;s complement of the sum (−sum mod 256)</translation>
    </message>
    <message>
        <source>Kind:</source>
        <translation>Kind:</translation>
    </message>
    <message>
        <source>From byte:</source>
        <translation>From byte:</translation>
    </message>
    <message>
        <source>To byte:</source>
        <translation>To byte:</translation>
    </message>
</context>
<context>
    <name>zelbrix::CommandLine</name>
    <message>
        <source>%1 bytes to paste; %2 fit from cell %3</source>
        <translation>%1 bytes to paste; %2 fit from cell %3</translation>
    </message>
    <message>
        <source>K%1 has no command to append a checksum to</source>
        <translation>K%1 has no command to append a checksum to</translation>
    </message>
    <message>
        <source>Command :</source>
        <translation>Command :</translation>
    </message>
    <message>
        <source>e.g. PWR ON\r or 02 00 00 00 00 02</source>
        <translation>e.g. PWR ON\r or 02 00 00 00 00 02</translation>
    </message>
    <message>
        <source>Try...</source>
        <translation>Try...</translation>
    </message>
    <message>
        <source>Send this key&apos;s command from the computer to the equipment, to try it</source>
        <translation>Send this key&apos;s command from the computer to the equipment, to try it</translation>
    </message>
    <message>
        <source>Library…</source>
        <translation>Library…</translation>
    </message>
    <message>
        <source>Find the equipment&apos;s command in the command library and insert it into this key</source>
        <translation>Find the equipment&apos;s command in the command library and insert it into this key</translation>
    </message>
    <message>
        <source>K%1 command</source>
        <translation>K%1 command</translation>
    </message>
    <message>
        <source>Text with \r \n \t \0 \\ \xHH, or hexadecimal 02 00, 0x02, $02, 02h. Enter writes it from the first cell and sets the count.</source>
        <translation>Text with \r \n \t \0 \\ \xHH, or hexadecimal 02 00, 0x02, $02, 02h. Enter writes it from the first cell and sets the count.</translation>
    </message>
    <message>
        <source>Count to check: %1</source>
        <translation>Count to check: %1</translation>
    </message>
</context>
<context>
    <name>zelbrix::CommandText</name>
    <message>
        <source>a space</source>
        <translation>a space</translation>
    </message>
    <message>
        <source>%1 bytes; a key holds %2</source>
        <translation>%1 bytes; a key holds %2</translation>
    </message>
    <message>
        <source> (text is given as &quot;PWR ON\r&quot; or text:PWR ON\r)</source>
        <translation> (text is given as &quot;PWR ON\r&quot; or text:PWR ON\r)</translation>
    </message>
    <message>
        <source>%1 is not a hexadecimal digit%2</source>
        <translation>%1 is not a hexadecimal digit%2</translation>
    </message>
    <message>
        <source>%1 has no hexadecimal digits</source>
        <translation>%1 has no hexadecimal digits</translation>
    </message>
    <message>
        <source>%1 has an odd number of hexadecimal digits; a byte takes two</source>
        <translation>%1 has an odd number of hexadecimal digits; a byte takes two</translation>
    </message>
    <message>
        <source>%1 is not an ASCII character; write its bytes as \xHH</source>
        <translation>%1 is not an ASCII character; write its bytes as \xHH</translation>
    </message>
    <message>
        <source>\ ends the line; write \\ for a backslash</source>
        <translation>\ ends the line; write \\ for a backslash</translation>
    </message>
    <message>
        <source>\x needs two hexadecimal digits</source>
        <translation>\x needs two hexadecimal digits</translation>
    </message>
    <message>
        <source>\%1 is not an escape</source>
        <translation>\%1 is not an escape</translation>
    </message>
    <message>
        <source>position %1: %2</source>
        <translation>position %1: %2</translation>
    </message>
    <message>
        <source>the quote is not closed</source>
        <translation>the quote is not closed</translation>
    </message>
    <message>
        <source>%1 follows the closing quote</source>
        <translation>%1 follows the closing quote</translation>
    </message>
    <message>
        <source>the command is empty</source>
        <translation>the command is empty</translation>
    </message>
    <message>
        <source>bytes %1–%2 are not within the command&apos;s %3 bytes</source>
        <translation>bytes %1–%2 are not within the command&apos;s %3 bytes</translation>
    </message>
    <message>
        <source>checksum: %1 (%2 of bytes %3–%4)</source>
        <translation>checksum: %1 (%2 of bytes %3–%4)</translation>
    </message>
</context>
<context>
    <name>zelbrix::CompareMarks</name>
    <message>
        <source>Differences outside the key commands:</source>
        <translation>Differences outside the key commands:</translation>
    </message>
    <message>
        <source>The differing bytes are marked in the grid.</source>
        <translation>The differing bytes are marked in the grid.</translation>
    </message>
    <message>
        <source>K%1: 1 byte differs</source>
        <translation>K%1: 1 byte differs</translation>
    </message>
    <message>
        <source>K%1: %2 bytes differ</source>
        <translation>K%1: %2 bytes differ</translation>
    </message>
</context>
<context>
    <name>zelbrix::ComparisonMarks</name>
    <message>
        <source>expected %1, found %2</source>
        <translation>expected %1, found %2</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>and %1 more</translation>
    </message>
</context>
<context>
    <name>zelbrix::CountNotes</name>
    <message>
        <source>%1 sends %2 bytes; a key holds %3</source>
        <translation>%1 sends %2 bytes; a key holds %3</translation>
    </message>
    <message>
        <source>byte %1 is 00</source>
        <translation>byte %1 is 00</translation>
    </message>
    <message>
        <source>bytes %1–%2 are 00</source>
        <translation>bytes %1–%2 are 00</translation>
    </message>
    <message>
        <source>%1 sends 1 byte; %2</source>
        <translation>%1 sends 1 byte; %2</translation>
    </message>
    <message>
        <source>%1 sends %2 bytes; %3</source>
        <translation>%1 sends %2 bytes; %3</translation>
    </message>
    <message>
        <source>%1 sends none of its %2 bytes: its count is 0</source>
        <translation>%1 sends none of its %2 bytes: its count is 0</translation>
    </message>
    <message>
        <source>the last, %1, is cut off</source>
        <translation>the last, %1, is cut off</translation>
    </message>
    <message>
        <source>the last %1, %2, are cut off</source>
        <translation>the last %1, %2, are cut off</translation>
    </message>
    <message>
        <source>%1 sends %2 of its %3 bytes: %4</source>
        <translation>%1 sends %2 of its %3 bytes: %4</translation>
    </message>
    <message>
        <source>%1 does not end in \r or \n, which most equipment waits for</source>
        <translation>%1 does not end in \r or \n, which most equipment waits for</translation>
    </message>
</context>
<context>
    <name>zelbrix::EditHistory</name>
    <message>
        <source>read from device</source>
        <translation>read from device</translation>
    </message>
    <message>
        <source>open %1</source>
        <translation>open %1</translation>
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
        <translation>hex/ASCII display</translation>
    </message>
    <message>
        <source>12 keys</source>
        <translation>12 keys</translation>
    </message>
    <message>
        <source>relay trigger</source>
        <translation>relay trigger</translation>
    </message>
    <message>
        <source>count</source>
        <translation>count</translation>
    </message>
    <message>
        <source>relay</source>
        <translation>relay</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>command</source>
        <translation>command</translation>
    </message>
    <message>
        <source>paste</source>
        <translation>paste</translation>
    </message>
    <message>
        <source>checksum</source>
        <translation>checksum</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>zelbrix::FileActions</name>
    <message>
        <source>檔案已經存在,您要覆蓋它嗎?</source>
        <translation>The file exists. Overwrite it?</translation>
    </message>
    <message>
        <source>The image could not be saved to
%1

%2</source>
        <translation>The image could not be saved to
%1

%2</translation>
    </message>
    <message>
        <source>The image could not be opened from
%1

%2</source>
        <translation>The image could not be opened from
%1

%2</translation>
    </message>
    <message>
        <source>The image in the window has changes that are not saved.
Do you want to save them before %1 is opened?</source>
        <translation>The image in the window has changes that are not saved.
Do you want to save them before %1 is opened?</translation>
    </message>
    <message>
        <source>The image to compare with could not be opened from
%1

%2</source>
        <translation>The image to compare with could not be opened from
%1

%2</translation>
    </message>
    <message>
        <source>Compared with %1: expected is the window&apos;s image, found the file&apos;s.</source>
        <translation>Compared with %1: expected is the window&apos;s image, found the file&apos;s.</translation>
    </message>
</context>
<context>
    <name>zelbrix::ImageFileText</name>
    <message>
        <source>Not a regular file.</source>
        <translation>Not a regular file.</translation>
    </message>
    <message>
        <source>Not a regular file: it is a folder.</source>
        <translation>Not a regular file: it is a folder.</translation>
    </message>
    <message>
        <source>It holds %1 bytes; an image holds %2.</source>
        <translation>It holds %1 bytes; an image holds %2.</translation>
    </message>
    <message>
        <source>Only %1 of its bytes could be read.</source>
        <translation>Only %1 of its bytes could be read.</translation>
    </message>
</context>
<context>
    <name>zelbrix::ImageWords</name>
    <message>
        <source>yes</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>no</source>
        <translation>no</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Bit rate</source>
        <translation>Bit rate</translation>
    </message>
    <message>
        <source>unknown (reload %1, pcon %2)</source>
        <translation>unknown (reload %1, pcon %2)</translation>
    </message>
    <message>
        <source>Parity</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>unknown (%1)</source>
        <translation>unknown (%1)</translation>
    </message>
    <message>
        <source>Data bits</source>
        <translation>Data bits</translation>
    </message>
    <message>
        <source>Stop bits</source>
        <translation>Stop bits</translation>
    </message>
    <message>
        <source>12 keys</source>
        <translation>12 keys</translation>
    </message>
    <message>
        <source>Relay trigger</source>
        <translation>Relay trigger</translation>
    </message>
    <message>
        <source>Key data</source>
        <translation>Key data</translation>
    </message>
    <message>
        <source>hex</source>
        <translation>hex</translation>
    </message>
    <message>
        <source>more than the %1 command bytes; all shown</source>
        <translation>more than the %1 command bytes; all shown</translation>
    </message>
    <message>
        <source>none (%1)</source>
        <translation>none (%1)</translation>
    </message>
    <message>
        <source>offset %1 (%2): %3, block 0 has %4</source>
        <translation>offset %1 (%2): %3, block 0 has %4</translation>
    </message>
</context>
<context>
    <name>zelbrix::KeyCells</name>
    <message>
        <source>K%1 byte %2</source>
        <translation>K%1 byte %2</translation>
    </message>
</context>
<context>
    <name>zelbrix::KeyEditor</name>
    <message>
        <source>傳送字數 :</source>
        <translation>Bytes :</translation>
    </message>
    <message>
        <source>連結Relay </source>
        <translation>Link Relay </translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Keys</translation>
    </message>
</context>
<context>
    <name>zelbrix::Language</name>
    <message>
        <source>%1 cannot be written</source>
        <translation>%1 cannot be written</translation>
    </message>
    <message>
        <source>%1 could not be written</source>
        <translation>%1 could not be written</translation>
    </message>
</context>
<context>
    <name>zelbrix::LanguageMenu</name>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>The language could not be stored.</source>
        <translation>The language could not be stored.</translation>
    </message>
    <message>
        <source>The window keeps this language at the next start.</source>
        <translation>The window keeps this language at the next start.</translation>
    </message>
    <message>
        <source>The window shows the chosen language from the next start of zelbrix.</source>
        <translation>The window shows the chosen language from the next start of zelbrix.</translation>
    </message>
    <message>
        <source>Chinese (Traditional)</source>
        <translation>Chinese (Traditional)</translation>
    </message>
</context>
<context>
    <name>zelbrix::LibraryActions</name>
    <message>
        <source>K%1 has no command to add to the library.</source>
        <translation>K%1 has no command to add to the library.</translation>
    </message>
    <message>
        <source>Library commands are sent over RS-232; the image&apos;s output settings are not RS-232 settings of the lists.</source>
        <translation>Library commands are sent over RS-232; the image&apos;s output settings are not RS-232 settings of the lists.</translation>
    </message>
    <message>
        <source>%1 is saved in %2.</source>
        <translation>%1 is saved in %2.</translation>
    </message>
</context>
<context>
    <name>zelbrix::LibraryAddDialog</name>
    <message>
        <source>projectors</source>
        <translation>projectors</translation>
    </message>
    <message>
        <source>Add to Library</source>
        <translation>Add to Library</translation>
    </message>
    <message>
        <source>Personal (%1)</source>
        <translation>Personal (%1)</translation>
    </message>
    <message>
        <source>Site (%1)</source>
        <translation>Site (%1)</translation>
    </message>
    <message>
        <source>separated by commas: NP-P474W, NP-P554U</source>
        <translation>separated by commas: NP-P474W, NP-P554U</translation>
    </message>
    <message>
        <source>the title of the maker&apos;s document</source>
        <translation>the title of the maker&apos;s document</translation>
    </message>
    <message>
        <source>section or page</source>
        <translation>section or page</translation>
    </message>
    <message>
        <source>K%1&apos;s command:</source>
        <translation>K%1&apos;s command:</translation>
    </message>
    <message>
        <source>Line settings:</source>
        <translation>Line settings:</translation>
    </message>
    <message>
        <source>Save in:</source>
        <translation>Save in:</translation>
    </message>
    <message>
        <source>Maker:</source>
        <translation>Maker:</translation>
    </message>
    <message>
        <source>Family:</source>
        <translation>Family:</translation>
    </message>
    <message>
        <source>Category:</source>
        <translation>Category:</translation>
    </message>
    <message>
        <source>Models:</source>
        <translation>Models:</translation>
    </message>
    <message>
        <source>Command name:</source>
        <translation>Command name:</translation>
    </message>
    <message>
        <source>Document:</source>
        <translation>Document:</translation>
    </message>
    <message>
        <source>Section or page:</source>
        <translation>Section or page:</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>Notes:</source>
        <translation>Notes:</translation>
    </message>
    <message>
        <source>There is no library folder that can be written.</source>
        <translation>There is no library folder that can be written.</translation>
    </message>
    <message>
        <source>projector</source>
        <translation>projector</translation>
    </message>
    <message>
        <source>display</source>
        <translation>display</translation>
    </message>
    <message>
        <source>switcher</source>
        <translation>switcher</translation>
    </message>
    <message>
        <source>amplifier</source>
        <translation>amplifier</translation>
    </message>
    <message>
        <source>camera</source>
        <translation>camera</translation>
    </message>
    <message>
        <source>other</source>
        <translation>other</translation>
    </message>
</context>
<context>
    <name>zelbrix::LibraryDialog</name>
    <message>
        <source>%1 (also %2)</source>
        <translation>%1 (also %2)</translation>
    </message>
    <message>
        <source>Command Library</source>
        <translation>Command Library</translation>
    </message>
    <message>
        <source>Search maker, family, model, category or command</source>
        <translation>Search maker, family, model, category or command</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Command</translation>
    </message>
    <message>
        <source>Hex:</source>
        <translation>Hex:</translation>
    </message>
    <message>
        <source>Text:</source>
        <translation>Text:</translation>
    </message>
    <message>
        <source>Count:</source>
        <translation>Count:</translation>
    </message>
    <message>
        <source>Checksum:</source>
        <translation>Checksum:</translation>
    </message>
    <message>
        <source>Line settings:</source>
        <translation>Line settings:</translation>
    </message>
    <message>
        <source>Cable:</source>
        <translation>Cable:</translation>
    </message>
    <message>
        <source>Expected reply:</source>
        <translation>Expected reply:</translation>
    </message>
    <message>
        <source>Source:</source>
        <translation>Source:</translation>
    </message>
    <message>
        <source>Tested:</source>
        <translation>Tested:</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>From:</translation>
    </message>
    <message>
        <source>Notes:</source>
        <translation>Notes:</translation>
    </message>
    <message>
        <source>Try...</source>
        <translation>Try...</translation>
    </message>
    <message>
        <source>Tested by</source>
        <translation>Tested by</translation>
    </message>
    <message>
        <source>Equipment model</source>
        <translation>Equipment model</translation>
    </message>
    <message>
        <source>Mark as Tested</source>
        <translation>Mark as Tested</translation>
    </message>
    <message>
        <source>No command matches.</source>
        <translation>No command matches.</translation>
    </message>
    <message numerus="yes">
        <source>%n commands</source>
        <translation>
            <numerusform>%n command</numerusform>
            <numerusform>%n commands</numerusform>
        </translation>
    </message>
    <message>
        <source>Library files left out:</source>
        <translation>Library files left out:</translation>
    </message>
    <message>
        <source>Insert into K%1</source>
        <translation>Insert into K%1</translation>
    </message>
    <message>
        <source>none</source>
        <translation>none</translation>
    </message>
    <message>
        <source>never tried on equipment</source>
        <translation>never tried on equipment</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>%1; image: %2</source>
        <translation>%1; image: %2</translation>
    </message>
    <message>
        <source>This command runs at %1; the image is at %2.</source>
        <translation>This command runs at %1; the image is at %2.</translation>
    </message>
    <message>
        <source>The keypad cannot send at %1.</source>
        <translation>The keypad cannot send at %1.</translation>
    </message>
    <message>
        <source>The line settings are shared by all keys; no other key holds a command.</source>
        <translation>The line settings are shared by all keys; no other key holds a command.</translation>
    </message>
    <message>
        <source>The line settings are shared by all keys: %1 hold commands.</source>
        <translation>The line settings are shared by all keys: %1 hold commands.</translation>
    </message>
    <message>
        <source>Also set the image&apos;s line settings to %1</source>
        <translation>Also set the image&apos;s line settings to %1</translation>
    </message>
    <message>
        <source>The image&apos;s keys hold text (ASCII): K%1 would send only the bytes before the first 00.</source>
        <translation>The image&apos;s keys hold text (ASCII): K%1 would send only the bytes before the first 00.</translation>
    </message>
    <message>
        <source>The command cannot be inserted.</source>
        <translation>The command cannot be inserted.</translation>
    </message>
    <message>
        <source>K%1&apos;s try got the expected reply (%2).</source>
        <translation>K%1&apos;s try got the expected reply (%2).</translation>
    </message>
    <message>
        <source>The command cannot be marked as tested.</source>
        <translation>The command cannot be marked as tested.</translation>
    </message>
    <message>
        <source>%1 is marked as tested (%2).</source>
        <translation>%1 is marked as tested (%2).</translation>
    </message>
    <message>
        <source>null-modem</source>
        <translation>null-modem</translation>
    </message>
    <message>
        <source>straight</source>
        <translation>straight</translation>
    </message>
    <message>
        <source>K%1: %2</source>
        <translation>K%1: %2</translation>
    </message>
</context>
<context>
    <name>zelbrix::LibraryResults</name>
    <message>
        <source>Command</source>
        <translation>Command</translation>
    </message>
    <message>
        <source>From</source>
        <translation>From</translation>
    </message>
</context>
<context>
    <name>zelbrix::LibraryText</name>
    <message>
        <source>shipped</source>
        <translation>shipped</translation>
    </message>
    <message>
        <source>site</source>
        <translation>site</translation>
    </message>
    <message>
        <source>personal</source>
        <translation>personal</translation>
    </message>
    <message>
        <source>%1, %2, line %3</source>
        <translation>%1, %2, line %3</translation>
    </message>
    <message>
        <source> (in place of %1)</source>
        <translation> (in place of %1)</translation>
    </message>
    <message>
        <source>the %1 library folder cannot be read</source>
        <translation>the %1 library folder cannot be read</translation>
    </message>
    <message>
        <source>is not a library folder or file</source>
        <translation>is not a library folder or file</translation>
    </message>
    <message>
        <source>the %1 library folder is missing</source>
        <translation>the %1 library folder is missing</translation>
    </message>
    <message>
        <source>%1 bytes: too large for a library file (at most %2)</source>
        <translation>%1 bytes: too large for a library file (at most %2)</translation>
    </message>
    <message>
        <source>cannot be read: </source>
        <translation>cannot be read: </translation>
    </message>
    <message>
        <source>%1 is also in %2 (line %3); ids are unique in a place</source>
        <translation>%1 is also in %2 (line %3); ids are unique in a place</translation>
    </message>
    <message>
        <source>position %1: %2</source>
        <translation>position %1: %2</translation>
    </message>
    <message>
        <source>} closes no parameter; write \x7D for the character</source>
        <translation>} closes no parameter; write \x7D for the character</translation>
    </message>
    <message>
        <source>{ starts no parameter: {name}, or \x7B for the character</source>
        <translation>{ starts no parameter: {name}, or \x7B for the character</translation>
    </message>
    <message>
        <source>{%1} is not one of the command&apos;s parameters</source>
        <translation>{%1} is not one of the command&apos;s parameters</translation>
    </message>
    <message>
        <source>by %1</source>
        <translation>by %1</translation>
    </message>
    <message>
        <source>on %1</source>
        <translation>on %1</translation>
    </message>
    <message>
        <source>with %1</source>
        <translation>with %1</translation>
    </message>
    <message>
        <source>%1 takes %2 parameter values, not %3</source>
        <translation>%1 takes %2 parameter values, not %3</translation>
    </message>
    <message>
        <source>%1 is not a value of %2 (%3)</source>
        <translation>%1 is not a value of %2 (%3)</translation>
    </message>
    <message>
        <source>%1 bytes; a key holds %2</source>
        <translation>%1 bytes; a key holds %2</translation>
    </message>
    <message>
        <source>the checksum would go before byte %1 but covers bytes %2–%3</source>
        <translation>the checksum would go before byte %1 but covers bytes %2–%3</translation>
    </message>
    <message>
        <source>%1 is not a format this program reads (it reads %2)</source>
        <translation>%1 is not a format this program reads (it reads %2)</translation>
    </message>
    <message>
        <source>must be projector, display, switcher, amplifier, camera or other</source>
        <translation>must be projector, display, switcher, amplifier, camera or other</translation>
    </message>
    <message>
        <source>must be straight or null-modem</source>
        <translation>must be straight or null-modem</translation>
    </message>
    <message>
        <source>must be an array of one or more commands</source>
        <translation>must be an array of one or more commands</translation>
    </message>
    <message>
        <source>is also the id of commands[%1]; ids are unique in a file</source>
        <translation>is also the id of commands[%1]; ids are unique in a file</translation>
    </message>
    <message>
        <source>is not a field here (misspelt?)</source>
        <translation>is not a field here (misspelt?)</translation>
    </message>
    <message>
        <source> is missing</source>
        <translation> is missing</translation>
    </message>
    <message>
        <source>must be a text that is not empty</source>
        <translation>must be a text that is not empty</translation>
    </message>
    <message>
        <source>is longer than %1 characters</source>
        <translation>is longer than %1 characters</translation>
    </message>
    <message>
        <source>must be an array of texts</source>
        <translation>must be an array of texts</translation>
    </message>
    <message>
        <source>must be lower-case letters and digits in words joined by &apos;-&apos; (&quot;power-on&quot;), at most %1</source>
        <translation>must be lower-case letters and digits in words joined by &apos;-&apos; (&quot;power-on&quot;), at most %1</translation>
    </message>
    <message>
        <source>must be a whole number from %1 to %2</source>
        <translation>must be a whole number from %1 to %2</translation>
    </message>
    <message>
        <source>must be a whole number from %1 to %2 (0x%3 to 0x%4)</source>
        <translation>must be a whole number from %1 to %2 (0x%3 to 0x%4)</translation>
    </message>
    <message>
        <source> (the maker&apos;s document: title, section, url)</source>
        <translation> (the maker&apos;s document: title, section, url)</translation>
    </message>
    <message>
        <source>must be an object with title, section and url</source>
        <translation>must be an object with title, section and url</translation>
    </message>
    <message>
        <source>must be an object with bit_rate, parity, data_bits and stop_bits</source>
        <translation>must be an object with bit_rate, parity, data_bits and stop_bits</translation>
    </message>
    <message>
        <source>%1 is not a bit rate RS-232 equipment uses</source>
        <translation>%1 is not a bit rate RS-232 equipment uses</translation>
    </message>
    <message>
        <source>must be none, even or odd</source>
        <translation>must be none, even or odd</translation>
    </message>
    <message>
        <source>must be the line settings, or an array of them (the maker&apos;s first)</source>
        <translation>must be the line settings, or an array of them (the maker&apos;s first)</translation>
    </message>
    <message>
        <source>is given twice</source>
        <translation>is given twice</translation>
    </message>
    <message>
        <source>must be an object with name and encoding</source>
        <translation>must be an object with name and encoding</translation>
    </message>
    <message>
        <source>must be letters, digits, &apos;_&apos; and &apos;-&apos; (as it is written in {name})</source>
        <translation>must be letters, digits, &apos;_&apos; and &apos;-&apos; (as it is written in {name})</translation>
    </message>
    <message>
        <source>must be byte, decimal, hex or hex-lower</source>
        <translation>must be byte, decimal, hex or hex-lower</translation>
    </message>
    <message>
        <source>a byte is one byte wide</source>
        <translation>a byte is one byte wide</translation>
    </message>
    <message>
        <source> (how many characters the value takes)</source>
        <translation> (how many characters the value takes)</translation>
    </message>
    <message>
        <source>only a decimal value is aligned</source>
        <translation>only a decimal value is aligned</translation>
    </message>
    <message>
        <source>must be left or right</source>
        <translation>must be left or right</translation>
    </message>
    <message>
        <source>needs either values (named values) or min and max (a range), not both</source>
        <translation>needs either values (named values) or min and max (a range), not both</translation>
    </message>
    <message>
        <source>is below min</source>
        <translation>is below min</translation>
    </message>
    <message>
        <source>must be an array of one or more {name, value}</source>
        <translation>must be an array of one or more {name, value}</translation>
    </message>
    <message>
        <source>must be an object with name and value</source>
        <translation>must be an object with name and value</translation>
    </message>
    <message>
        <source>is also %1&apos;s value</source>
        <translation>is also %1&apos;s value</translation>
    </message>
    <message>
        <source>must be an object with id, name and bytes</source>
        <translation>must be an object with id, name and bytes</translation>
    </message>
    <message>
        <source>must be an array of parameters</source>
        <translation>must be an array of parameters</translation>
    </message>
    <message>
        <source>does not use the parameter {%1}</source>
        <translation>does not use the parameter {%1}</translation>
    </message>
    <message>
        <source>must be an object with kind, from, to and before_last</source>
        <translation>must be an object with kind, from, to and before_last</translation>
    </message>
    <message>
        <source>%1 is not a checksum kind (sum, xor, or, negsum)</source>
        <translation>%1 is not a checksum kind (sum, xor, or, negsum)</translation>
    </message>
    <message>
        <source>%1 bytes with its checksum; a key holds %2</source>
        <translation>%1 bytes with its checksum; a key holds %2</translation>
    </message>
    <message>
        <source>is empty</source>
        <translation>is empty</translation>
    </message>
    <message>
        <source>must be null (never tried on equipment) or an object with by, date and model</source>
        <translation>must be null (never tried on equipment) or an object with by, date and model</translation>
    </message>
    <message>
        <source>says by whom, when or with which model; null when the command was never tried</source>
        <translation>says by whom, when or with which model; null when the command was never tried</translation>
    </message>
    <message>
        <source>must be a day as YYYY-MM-DD</source>
        <translation>must be a day as YYYY-MM-DD</translation>
    </message>
    <message>
        <source>%1 is given twice in one object</source>
        <translation>%1 is given twice in one object</translation>
    </message>
    <message>
        <source>the file would not load: </source>
        <translation>the file would not load: </translation>
    </message>
    <message>
        <source>the file would not hold the command as meant</source>
        <translation>the file would not hold the command as meant</translation>
    </message>
    <message>
        <source>%1 cannot be made</source>
        <translation>%1 cannot be made</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>%1 cannot be written: %2</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 cannot be read: %2</translation>
    </message>
    <message>
        <source>there is no command to add</source>
        <translation>there is no command to add</translation>
    </message>
    <message>
        <source>the maker and the family need a name with letters or digits</source>
        <translation>the maker and the family need a name with letters or digits</translation>
    </message>
    <message>
        <source>the command needs a name with letters or digits</source>
        <translation>the command needs a name with letters or digits</translation>
    </message>
    <message>
        <source>a new family needs its source (the maker&apos;s document)</source>
        <translation>a new family needs its source (the maker&apos;s document)</translation>
    </message>
    <message>
        <source>; mend the file first</source>
        <translation>; mend the file first</translation>
    </message>
    <message>
        <source>%1 is at %2; the image is at %3: name another family, or add these settings to the file</source>
        <translation>%1 is at %2; the image is at %3: name another family, or add these settings to the file</translation>
    </message>
    <message>
        <source>%1 already has %2: give the command another name</source>
        <translation>%1 already has %2: give the command another name</translation>
    </message>
    <message>
        <source>%1 has changed since it was loaded; try again</source>
        <translation>%1 has changed since it was loaded; try again</translation>
    </message>
    <message>
        <source>%1 is at %2, %3 at %4: the copy would change the command&apos;s line settings</source>
        <translation>%1 is at %2, %3 at %4: the copy would change the command&apos;s line settings</translation>
    </message>
    <message>
        <source>%1 cannot be written</source>
        <translation>%1 cannot be written</translation>
    </message>
    <message>
        <source>checksum: %1</source>
        <translation>checksum: %1</translation>
    </message>
    <message>
        <source>not JSON: %1</source>
        <translation>not JSON: %1</translation>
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
        <translation>bit rate doubler</translation>
    </message>
    <message>
        <source>serial mode code</source>
        <translation>serial mode code</translation>
    </message>
    <message>
        <source>bit rate code</source>
        <translation>bit rate code</translation>
    </message>
    <message>
        <source>mode flags</source>
        <translation>mode flags</translation>
    </message>
    <message>
        <source>outside the image</source>
        <translation>outside the image</translation>
    </message>
    <message>
        <source>outside the image (offset %1)</source>
        <translation>outside the image (offset %1)</translation>
    </message>
    <message>
        <source>block %1</source>
        <translation>block %1</translation>
    </message>
    <message>
        <source>%1 byte %2</source>
        <translation>%1 byte %2</translation>
    </message>
    <message>
        <source>shared %1 (block %2)</source>
        <translation>shared %1 (block %2)</translation>
    </message>
    <message>
        <source>%1 send count</source>
        <translation>%1 send count</translation>
    </message>
    <message>
        <source>%1 relay</source>
        <translation>%1 relay</translation>
    </message>
    <message>
        <source>%1 reserved</source>
        <translation>%1 reserved</translation>
    </message>
    <message>
        <source>%1 reserved byte %2</source>
        <translation>%1 reserved byte %2</translation>
    </message>
    <message>
        <source>%1 command</source>
        <translation>%1 command</translation>
    </message>
    <message>
        <source>%1 command byte %2</source>
        <translation>%1 command byte %2</translation>
    </message>
    <message>
        <source>offset %1 (%2): expected %3, found %4</source>
        <translation>offset %1 (%2): expected %3, found %4</translation>
    </message>
</context>
<context>
    <name>zelbrix::PortBar</name>
    <message>
        <source>COM Port 無法開啟! 請確認:</source>
        <translation>Cannot open the COM Port! Please check:</translation>
    </message>
    <message>
        <source> 1 . 通訊埠設定是否正確 </source>
        <translation> 1 . Is the port setting right? </translation>
    </message>
    <message>
        <source> 2 . 別的應用程式是否正在使用 COM Port </source>
        <translation> 2 . Is another program using the COM Port? </translation>
    </message>
    <message>
        <source>leads to %1</source>
        <translation>leads to %1</translation>
    </message>
    <message>
        <source>Com Port</source>
        <translation>Com Port</translation>
    </message>
    <message>
        <source>The port choice could not be stored.</source>
        <translation>The port choice could not be stored.</translation>
    </message>
    <message>
        <source>The port choice was stored, but the settings file had to be rewritten.</source>
        <translation>The port choice was stored, but the settings file had to be rewritten.</translation>
    </message>
    <message>
        <source>%1 was closed; pick it in the list to open it again.</source>
        <translation>%1 was closed; pick it in the list to open it again.</translation>
    </message>
    <message>
        <source>%1 leads to no device: %2.</source>
        <translation>%1 leads to no device: %2.</translation>
    </message>
    <message>
        <source>%1 leads to no device: no port is selected in the list.</source>
        <translation>%1 leads to no device: no port is selected in the list.</translation>
    </message>
    <message>
        <source>%1 leads to the device %2.
%3</source>
        <translation>%1 leads to the device %2.
%3</translation>
    </message>
    <message>
        <source>Port entries go under [Ports], written so: section and port names are case-sensitive.</source>
        <translation>Port entries go under [Ports], written so: section and port names are case-sensitive.</translation>
    </message>
    <message>
        <source>%1: entry not read</source>
        <translation>%1: entry not read</translation>
    </message>
    <message>
        <source>stands outside [Ports]</source>
        <translation>stands outside [Ports]</translation>
    </message>
    <message>
        <source>stands under [Ports] as %1, not %2</source>
        <translation>stands under [Ports] as %1, not %2</translation>
    </message>
    <message>
        <source>stands under [%1], not [Ports]</source>
        <translation>stands under [%1], not [Ports]</translation>
    </message>
    <message>
        <source>%1=%2 in %3 %4: it is not read, and %5 leads to %6.</source>
        <translation>%1=%2 in %3 %4: it is not read, and %5 leads to %6.</translation>
    </message>
    <message>
        <source>no device</source>
        <translation>no device</translation>
    </message>
</context>
<context>
    <name>zelbrix::PortsFileText</name>
    <message>
        <source>not a UTF-8 text file (line %1)</source>
        <translation>not a UTF-8 text file (line %1)</translation>
    </message>
    <message>
        <source>it names no port</source>
        <translation>it names no port</translation>
    </message>
</context>
<context>
    <name>zelbrix::Prompter</name>
    <message>
        <source>Unknown error.</source>
        <translation>Unknown error.</translation>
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
        <translation>The list of recent files could not be stored.</translation>
    </message>
    <message>
        <source>This file is not there now.</source>
        <translation>This file is not there now.</translation>
    </message>
</context>
<context>
    <name>zelbrix::RecentFilesText</name>
    <message>
        <source>%1 cannot be written</source>
        <translation>%1 cannot be written</translation>
    </message>
    <message>
        <source>%1 could not be written</source>
        <translation>%1 could not be written</translation>
    </message>
</context>
<context>
    <name>zelbrix::RunPanel</name>
    <message>
        <source>裝置沒有回應! 請確認:</source>
        <translation>The device does not answer! Please check:</translation>
    </message>
    <message>
        <source> 1 . 通訊埠設定是否正確 </source>
        <translation> 1 . Is the port setting right? </translation>
    </message>
    <message>
        <source> 2 . RS232連結線接好沒 </source>
        <translation> 2 . Is the RS232 cable connected? </translation>
    </message>
    <message>
        <source> 3 . 電源是否有給電</source>
        <translation> 3 . Is the device powered?</translation>
    </message>
    <message>
        <source>開&apos;始燒錄</source>
        <translation>Start Programming</translation>
    </message>
    <message>
        <source>讀取 Flash 內容</source>
        <translation>Read Flash</translation>
    </message>
    <message>
        <source>進度</source>
        <translation>Prog.</translation>
    </message>
    <message>
        <source>BYTES</source>
        <translation>BYTES</translation>
    </message>
    <message>
        <source>A comparison with the device is going: leaving stops it, and its result is not shown.</source>
        <translation>A comparison with the device is going: leaving stops it, and its result is not shown.</translation>
    </message>
    <message>
        <source>A read run is going: leaving stops it, and the editor does not get the device&apos;s flash.</source>
        <translation>A read run is going: leaving stops it, and the editor does not get the device&apos;s flash.</translation>
    </message>
    <message>
        <source>A programming run is verifying the device: leaving stops it, and whether the device holds the image stays unknown.</source>
        <translation>A programming run is verifying the device: leaving stops it, and whether the device holds the image stays unknown.</translation>
    </message>
    <message>
        <source>A programming run is going: leaving stops it, and the device will be left half-programmed.</source>
        <translation>A programming run is going: leaving stops it, and the device will be left half-programmed.</translation>
    </message>
    <message>
        <source>Stop the run and leave?</source>
        <translation>Stop the run and leave?</translation>
    </message>
    <message>
        <source>Run stopped</source>
        <translation>Run stopped</translation>
    </message>
</context>
<context>
    <name>zelbrix::SettingsPanel</name>
    <message>
        <source>上</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>停</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>下</source>
        <translation>Dn</translation>
    </message>
    <message>
        <source>With 12 Keys</source>
        <translation>With 12 Keys</translation>
    </message>
    <message>
        <source>Relay 觸發式</source>
        <translation>Relay Trigger</translation>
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
        <translation>Send as ASCII</translation>
    </message>
</context>
<context>
    <name>zelbrix::SheetActions</name>
    <message>
        <source>The sheet could not be printed.</source>
        <translation>The sheet could not be printed.</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>The sheet could not be written to
%1

%2</source>
        <translation>The sheet could not be written to
%1

%2</translation>
    </message>
</context>
<context>
    <name>zelbrix::SlotTile</name>
    <message>
        <source>Slot %1 %2: %3</source>
        <translation>Slot %1 %2: %3</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Connecting...</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Idle</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>Running</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>%1 s left</source>
        <translation>%1 s left</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>Record not written: %1</source>
        <translation>Record not written: %1</translation>
    </message>
</context>
<context>
    <name>zelbrix::StationCounters</name>
    <message>
        <source>Counts</source>
        <translation>Counts</translation>
    </message>
    <message>
        <source>Of the failed, those where no device answered the handshake: the fixture may be empty.</source>
        <translation>Of the failed, those where no device answered the handshake: the fixture may be empty.</translation>
    </message>
    <message>
        <source>Runs stopped with Esc or by closing: not devices, and not counted per hour.</source>
        <translation>Runs stopped with Esc or by closing: not devices, and not counted per hour.</translation>
    </message>
    <message>
        <source>Runs that did not start because the port could not be used: not devices, and not counted per hour.</source>
        <translation>Runs that did not start because the port could not be used: not devices, and not counted per hour.</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>OK: %1</source>
        <translation>OK: %1</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Failed: %1</translation>
    </message>
    <message>
        <source>No device answered: %1</source>
        <translation>No device answered: %1</translation>
    </message>
    <message>
        <source>Per hour: %1</source>
        <translation>Per hour: %1</translation>
    </message>
    <message>
        <source>Stopped: %1</source>
        <translation>Stopped: %1</translation>
    </message>
    <message>
        <source>Not started: %1</source>
        <translation>Not started: %1</translation>
    </message>
</context>
<context>
    <name>zelbrix::StationDatabasePanel</name>
    <message>
        <source>Database...</source>
        <translation>Database...</translation>
    </message>
    <message>
        <source>database: the URL in the settings file cannot be used (%1); records are not shipped</source>
        <translation>database: the URL in the settings file cannot be used (%1); records are not shipped</translation>
    </message>
    <message>
        <source>database: none</source>
        <translation>database: none</translation>
    </message>
    <message numerus="yes">
        <source>database: %n records waiting, last error %1</source>
        <translation>
            <numerusform>database: %n record waiting, last error %1</numerusform>
            <numerusform>database: %n records waiting, last error %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>database: %n records waiting</source>
        <translation>
            <numerusform>database: %n record waiting</numerusform>
            <numerusform>database: %n records waiting</numerusform>
        </translation>
    </message>
    <message>
        <source>database: every other record shipped to %1</source>
        <translation>database: every other record shipped to %1</translation>
    </message>
    <message>
        <source>database: every record shipped to %1</source>
        <translation>database: every record shipped to %1</translation>
    </message>
    <message numerus="yes">
        <source>database: %n lines set aside, not shipped (no records, or refused by the database); the first: %1</source>
        <translation>
            <numerusform>database: %n line set aside, not shipped (no record, or refused by the database): %1</numerusform>
            <numerusform>database: %n lines set aside, not shipped (no records, or refused by the database); the first: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Database</source>
        <translation>Database</translation>
    </message>
    <message>
        <source>Records are shipped to the plant&apos;s PostgreSQL database as well:
postgresql://user@host:port/database (empty: none)
The password does not go here: put it in ~/.pgpass or PGPASSWORD.</source>
        <translation>Records are shipped to the plant&apos;s PostgreSQL database as well:
postgresql://user@host:port/database (empty: none)
The password does not go here: put it in ~/.pgpass or PGPASSWORD.</translation>
    </message>
    <message>
        <source>The database cannot be used.</source>
        <translation>The database cannot be used.</translation>
    </message>
</context>
<context>
    <name>zelbrix::StationImagePanel</name>
    <message>
        <source>%1, %2 bit/s; %3</source>
        <translation>%1, %2 bit/s; %3</translation>
    </message>
    <message>
        <source>no key has a command</source>
        <translation>no key has a command</translation>
    </message>
    <message>
        <source>keys with commands: %1</source>
        <translation>keys with commands: %1</translation>
    </message>
    <message>
        <source>Image File</source>
        <translation>Image File</translation>
    </message>
    <message>
        <source>Open...</source>
        <translation>Open...</translation>
    </message>
    <message>
        <source>Use the Editor&apos;s Image</source>
        <translation>Use the Editor&apos;s Image</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>(no image file loaded)</source>
        <translation>(no image file loaded)</translation>
    </message>
    <message>
        <source>(unsaved content of the editor)</source>
        <translation>(unsaved content of the editor)</translation>
    </message>
    <message>
        <source> (editor)</source>
        <translation> (editor)</translation>
    </message>
    <message>
        <source>The editor&apos;s content is not saved to a file: records have an empty image and are marked image_unsaved.</source>
        <translation>The editor&apos;s content is not saved to a file: records have an empty image and are marked image_unsaved.</translation>
    </message>
    <message>
        <source>The editor&apos;s content differs from %1 (unsaved edits): records are marked image_unsaved, and the SHA-256 is that of the editor&apos;s content.</source>
        <translation>The editor&apos;s content differs from %1 (unsaved edits): records are marked image_unsaved, and the SHA-256 is that of the editor&apos;s content.</translation>
    </message>
    <message>
        <source>Later edits in the editor do not reach the station: to use them, press “Use the Editor&apos;s Image” again.</source>
        <translation>Later edits in the editor do not reach the station: to use them, press “Use the Editor&apos;s Image” again.</translation>
    </message>
    <message>
        <source>The image file has changed on disk: the content as loaded is still used (SHA-256 %1); press “Reload” to use the new content.</source>
        <translation>The image file has changed on disk: the content as loaded is still used (SHA-256 %1); press “Reload” to use the new content.</translation>
    </message>
    <message>
        <source>The image file could not be opened.</source>
        <translation>The image file could not be opened.</translation>
    </message>
    <message>
        <source>Open Image File</source>
        <translation>Open Image File</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>All files (*)</translation>
    </message>
</context>
<context>
    <name>zelbrix::StationRecordPanel</name>
    <message>
        <source>Production Record</source>
        <translation>Production Record</translation>
    </message>
    <message>
        <source>Change Record File...</source>
        <translation>Change Record File...</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Open Folder</translation>
    </message>
    <message numerus="yes">
        <source>%n records not written: %1</source>
        <translation>
            <numerusform>%n record not written: %1</numerusform>
            <numerusform>%n records not written: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Tried again every %1 s; for now they are only in memory.</source>
        <translation>Tried again every %1 s; for now they are only in memory.</translation>
    </message>
    <message>
        <source>Tried again every %1 s; until then they are kept in %2.</source>
        <translation>Tried again every %1 s; until then they are kept in %2.</translation>
    </message>
    <message>
        <source>The record file %1 is on a network file system and also holds records of other computers (%2): two computers appending to one file on a network can overwrite each other&apos;s records. Give each station a record file of its own (zelbrix-cli report reads many files together).</source>
        <translation>The record file %1 is on a network file system and also holds records of other computers (%2): two computers appending to one file on a network can overwrite each other&apos;s records. Give each station a record file of its own (zelbrix-cli report reads many files together).</translation>
    </message>
    <message>
        <source>One file per day</source>
        <translation>One file per day</translation>
    </message>
    <message>
        <source>Production Record File</source>
        <translation>Production Record File</translation>
    </message>
    <message>
        <source>Production records (*.jsonl)</source>
        <translation>Production records (*.jsonl)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>The production record file cannot be used.</source>
        <translation>The production record file cannot be used.</translation>
    </message>
</context>
<context>
    <name>zelbrix::StationSlotsDialog</name>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Slots</source>
        <translation>Slots</translation>
    </message>
    <message>
        <source>Slots (in order: slot 1, 2, 3...):</source>
        <translation>Slots (in order: slot 1, 2, 3...):</translation>
    </message>
    <message>
        <source>COM1 or /dev/serial/by-path/...</source>
        <translation>COM1 or /dev/serial/by-path/...</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Import...</source>
        <translation>Import...</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Move Up</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Move Down</translation>
    </message>
    <message>
        <source>This port cannot be a slot.</source>
        <translation>This port cannot be a slot.</translation>
    </message>
    <message>
        <source>Import Ports File</source>
        <translation>Import Ports File</translation>
    </message>
    <message>
        <source>Ports files (*.ports *.txt)</source>
        <translation>Ports files (*.ports *.txt)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>The ports file could not be read.</source>
        <translation>The ports file could not be read.</translation>
    </message>
    <message>
        <source>The slots cannot be used.</source>
        <translation>The slots cannot be used.</translation>
    </message>
</context>
<context>
    <name>zelbrix::StationWindow</name>
    <message>
        <source>ZELBRIX Production Station</source>
        <translation>ZELBRIX Production Station</translation>
    </message>
    <message>
        <source>Keys: 1–9, 0 start slot 1–10   Space / Enter start all idle slots   Esc stops all</source>
        <translation>Keys: 1–9, 0 start slot 1–10   Space / Enter start all idle slots   Esc stops all</translation>
    </message>
    <message>
        <source>Some slots in the settings file cannot be used:
%1</source>
        <translation>Some slots in the settings file cannot be used:
%1</translation>
    </message>
    <message>
        <source>Job</source>
        <translation>Job</translation>
    </message>
    <message>
        <source>Program and Verify</source>
        <translation>Program and Verify</translation>
    </message>
    <message>
        <source>Verify Only</source>
        <translation>Verify Only</translation>
    </message>
    <message>
        <source>Slots...</source>
        <translation>Slots...</translation>
    </message>
    <message>
        <source>No slots yet: press “Slots...” to add ports.</source>
        <translation>No slots yet: press “Slots...” to add ports.</translation>
    </message>
    <message>
        <source>The slots cannot be changed while slots are running.</source>
        <translation>The slots cannot be changed while slots are running.</translation>
    </message>
    <message>
        <source>The slots could not be changed.</source>
        <translation>The slots could not be changed.</translation>
    </message>
    <message>
        <source>No image file loaded: open an image file first.</source>
        <translation>No image file loaded: open an image file first.</translation>
    </message>
    <message numerus="yes">
        <source>Stop all running slots (%n)?</source>
        <translation>
            <numerusform>Stop all running slots (%n)?</numerusform>
            <numerusform>Stop all running slots (%n)?</numerusform>
        </translation>
    </message>
    <message>
        <source>Devices being programmed are left half-programmed and must be programmed again.</source>
        <translation>Devices being programmed are left half-programmed and must be programmed again.</translation>
    </message>
    <message numerus="yes">
        <source>Closing: waiting for %n slots to stop and their records to be written...</source>
        <translation>
            <numerusform>Closing: waiting for %n slot to stop and its records to be written...</numerusform>
            <numerusform>Closing: waiting for %n slots to stop and their records to be written...</numerusform>
        </translation>
    </message>
    <message>
        <source>Closing: waiting for the records to be written to %1 ...</source>
        <translation>Closing: waiting for the records to be written to %1 ...</translation>
    </message>
    <message numerus="yes">
        <source>%n slots are running. Stop them and close the production station?</source>
        <translation>
            <numerusform>%n slot is running. Stop it and close the production station?</numerusform>
            <numerusform>%n slots are running. Stop them and close the production station?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n records not written. Close the production station anyway?</source>
        <translation>
            <numerusform>%n record not written. Close the production station anyway?</numerusform>
            <numerusform>%n records not written. Close the production station anyway?</numerusform>
        </translation>
    </message>
    <message>
        <source>They are only in memory: once the station is closed they are lost.</source>
        <translation>They are only in memory: once the station is closed they are lost.</translation>
    </message>
    <message>
        <source>They are kept in %1 and written to the record file when the production station is opened next.</source>
        <translation>They are kept in %1 and written to the record file when the production station is opened next.</translation>
    </message>
</context>
<context>
    <name>zelbrix::Status</name>
    <message>
        <source>COM Port 準備燒錄</source>
        <translation>COM Port Ready</translation>
    </message>
    <message>
        <source>COM Port 無法開啟</source>
        <translation>Cannot Open COM Port</translation>
    </message>
    <message>
        <source>裝置無回應</source>
        <translation>Device Not Responding</translation>
    </message>
    <message>
        <source>燒錄中...</source>
        <translation>Programming...</translation>
    </message>
    <message>
        <source>檢驗內容中 ...</source>
        <translation>Verifying ...</translation>
    </message>
    <message>
        <source>檢驗內容失敗 !</source>
        <translation>Verify Failed !</translation>
    </message>
    <message>
        <source>檢驗內容成功 </source>
        <translation>Verify OK </translation>
    </message>
    <message>
        <source>讀取中...</source>
        <translation>Reading...</translation>
    </message>
    <message>
        <source>讀取完畢...</source>
        <translation>Read Done...</translation>
    </message>
    <message>
        <source>Identical</source>
        <translation>Identical</translation>
    </message>
    <message>
        <source>Differences:</source>
        <translation>Differences:</translation>
    </message>
</context>
<context>
    <name>zelbrix::TForm1</name>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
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
        <translation>Recent &amp;Files</translation>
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
        <translation>&amp;Compare With File…</translation>
    </message>
    <message>
        <source>Print S&amp;heet…</source>
        <translation>Print S&amp;heet…</translation>
    </message>
    <message>
        <source>&amp;Export Sheet as PDF…</source>
        <translation>&amp;Export Sheet as PDF…</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>Clear &amp;Marks</source>
        <translation>Clear &amp;Marks</translation>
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
        <translation>&amp;Compare With Flash</translation>
    </message>
    <message>
        <source>Production &amp;Station…</source>
        <translation>Production &amp;Station…</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Copy Command</source>
        <translation>Copy Command</translation>
    </message>
    <message>
        <source>Append Checksum…</source>
        <translation>Append Checksum…</translation>
    </message>
    <message>
        <source>&amp;Try Key on Equipment…</source>
        <translation>&amp;Try Key on Equipment…</translation>
    </message>
    <message>
        <source>The image in the window has changes that are not saved.
Do you want to save them before the device&apos;s image replaces it?</source>
        <translation>The image in the window has changes that are not saved.
Do you want to save them before the device&apos;s image replaces it?</translation>
    </message>
    <message>
        <source>Insert from Library…</source>
        <translation>Insert from Library…</translation>
    </message>
    <message>
        <source>Add to Library…</source>
        <translation>Add to Library…</translation>
    </message>
    <message>
        <source>A run is active; the command cannot be inserted now.</source>
        <translation>A run is active; the command cannot be inserted now.</translation>
    </message>
</context>
<context>
    <name>zelbrix::TForm2</name>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>確認</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>放棄</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>zelbrix::TForm3</name>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source> 確定要離開嗎 ?</source>
        <translation> Do you really want to exit ?</translation>
    </message>
    <message>
        <source>存檔並離開</source>
        <translation>Save and Exit</translation>
    </message>
    <message>
        <source>離開</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>放棄</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>zelbrix::TryList</name>
    <message>
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Sent</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>Reply</translation>
    </message>
    <message>
        <source>Tries</source>
        <translation>Tries</translation>
    </message>
    <message numerus="yes">
        <source>%1 (%n bytes, the first %2 ms after sending)</source>
        <translation>
            <numerusform>%1 (%n byte, the first %2 ms after sending)</numerusform>
            <numerusform>%1 (%n bytes, the first %2 ms after sending)</numerusform>
        </translation>
    </message>
    <message>
        <source> (more bytes followed)</source>
        <translation> (more bytes followed)</translation>
    </message>
    <message>
        <source>No reply within %1 ms</source>
        <translation>No reply within %1 ms</translation>
    </message>
    <message>
        <source>Port unavailable: %1</source>
        <translation>Port unavailable: %1</translation>
    </message>
</context>
<context>
    <name>zelbrix::TrySettingsBox</name>
    <message>
        <source>use these in the image</source>
        <translation>use these in the image</translation>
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
        <translation>Settings for the Try</translation>
    </message>
    <message>
        <source>Take the Image&apos;s Settings</source>
        <translation>Take the Image&apos;s Settings</translation>
    </message>
    <message>
        <source>Choose a bit rate.</source>
        <translation>Choose a bit rate.</translation>
    </message>
</context>
<context>
    <name>zelbrix::TryWindow</name>
    <message>
        <source>Send</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Send all keys</source>
        <translation>Send all keys</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Try Key on Equipment</source>
        <translation>Try Key on Equipment</translation>
    </message>
    <message>
        <source>COM1 or /dev/serial/by-id/...</source>
        <translation>COM1 or /dev/serial/by-id/...</translation>
    </message>
    <message>
        <source>Copy List</source>
        <translation>Copy List</translation>
    </message>
    <message>
        <source>Key:</source>
        <translation>Key:</translation>
    </message>
    <message>
        <source>Wait for a reply:</source>
        <translation>Wait for a reply:</translation>
    </message>
    <message>
        <source>Pause between keys:</source>
        <translation>Pause between keys:</translation>
    </message>
    <message>
        <source>Hex:</source>
        <translation>Hex:</translation>
    </message>
    <message>
        <source>Text:</source>
        <translation>Text:</translation>
    </message>
    <message>
        <source>The settings could not be written into the image.</source>
        <translation>The settings could not be written into the image.</translation>
    </message>
    <message>
        <source>The keypad sends K%1&apos;s command as infrared; this try sends the same bytes as serial data (some IR blasters take serial input).</source>
        <translation>The keypad sends K%1&apos;s command as infrared; this try sends the same bytes as serial data (some IR blasters take serial input).</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>K%1 has no bytes to send.</source>
        <translation>K%1 has no bytes to send.</translation>
    </message>
    <message>
        <source>Choose a bit rate.</source>
        <translation>Choose a bit rate.</translation>
    </message>
    <message numerus="yes">
        <source>Sent %n bytes: %1  &quot;%2&quot;</source>
        <translation>
            <numerusform>Sent %n byte: %1  &quot;%2&quot;</numerusform>
            <numerusform>Sent %n bytes: %1  &quot;%2&quot;</numerusform>
        </translation>
    </message>
    <message>
        <source>Waiting for a reply...</source>
        <translation>Waiting for a reply...</translation>
    </message>
    <message>
        <source>A programming or read run is under way; the settings cannot change now.</source>
        <translation>A programming or read run is under way; the settings cannot change now.</translation>
    </message>
</context>
</TS>
