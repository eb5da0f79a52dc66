<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>ImageSheet</name>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(not saved to a file)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ZELBRIX configuration sheet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shared settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shared settings that differ from block 0:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keys</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Count</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Relay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Command (hexadecimal, then as text)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(nothing sent)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, keys continued</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unsaved image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ZELBRIX configuration sheet: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the PDF could not be made</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Command (hexadecimal)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stored past the count, not sent:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zelbrix::CellNavigation</name>
    <message>
        <source>cell %1: %2 (%3) %4</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zelbrix::ChecksumDialog</name>
    <message>
        <source>附加檢查碼</source>
        <translation>Append Checksum</translation>
    </message>
    <message>
        <source>總和 (mod 256)</source>
        <translation>sum (mod 256)</translation>
    </message>
    <message>
        <source>總和的二補數 (−sum mod 256)</source>
        <translation>two&apos;s complement of the sum (−sum mod 256)</translation>
    </message>
    <message>
        <source>種類:</source>
        <translation>Kind:</translation>
    </message>
    <message>
        <source>從第幾個位元組:</source>
        <translation>From byte:</translation>
    </message>
    <message>
        <source>到第幾個位元組:</source>
        <translation>To byte:</translation>
    </message>
</context>
<context>
    <name>zelbrix::CommandLine</name>
    <message>
        <source>指令 :</source>
        <translation>Command :</translation>
    </message>
    <message>
        <source>例: PWR ON\r 或 02 00 00 00 00 02</source>
        <translation>e.g. PWR ON\r or 02 00 00 00 00 02</translation>
    </message>
    <message>
        <source>文字可用 \r \n \t \0 \\ \xHH;或十六進位 02 00、0x02、$02、02h。按 Enter 由第一格寫入,並設定傳送字數。</source>
        <translation>Text with \r \n \t \0 \\ \xHH, or hexadecimal 02 00, 0x02, $02, 02h. Enter writes it from the first cell and sets the count.</translation>
    </message>
    <message>
        <source>%1 bytes to paste; %2 fit from cell %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>K%1 has no command to append a checksum to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>傳送字數不符: %1</source>
        <translation>Count to check: %1</translation>
    </message>
    <message>
        <source>試送...</source>
        <translation>Try...</translation>
    </message>
    <message>
        <source>把這個鍵的指令從電腦送到設備上試試</source>
        <translation>Send this key&apos;s command from the computer to the equipment, to try it</translation>
    </message>
</context>
<context>
    <name>zelbrix::CompareMarks</name>
    <message>
        <source>Differences outside the key commands:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The differing bytes are marked in the grid.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>K%1: 1 byte differs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>K%1: %2 bytes differ</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zelbrix::EditHistory</name>
    <message>
        <source>read from device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>open %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TYPE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bit / Sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data bit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop bit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hex/ASCII display</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>12 keys</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>relay trigger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>count</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>relay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>command</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>checksum</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The image could not be opened from
%1

%2</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compared with %1: expected is the window&apos;s image, found the file&apos;s.</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>K%1 byte </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zelbrix::Language</name>
    <message>
        <source>%1 cannot be written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be written</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zelbrix::LanguageMenu</name>
    <message>
        <source>&amp;Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>繁體中文</source>
        <translation>Chinese (Traditional)</translation>
    </message>
    <message>
        <source>English</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The language could not be stored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The window keeps this language at the next start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The window shows the chosen language from the next start of zelbrix.</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Com Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The port choice could not be stored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The port choice was stored, but the settings file had to be rewritten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was closed; pick it in the list to open it again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 leads to no device: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 leads to no device: no port is selected in the list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 leads to the device %2.
%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port entries go under [Ports], written so: section and port names are case-sensitive.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: entry not read</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zelbrix::ProductionStation</name>
    <message>
        <source>燒錄座執行中時不能變更燒錄座。</source>
        <translation>The slots cannot be changed while slots are running.</translation>
    </message>
    <message>
        <source>燒錄座無法儲存: %1</source>
        <translation>The slots could not be stored: %1</translation>
    </message>
    <message>
        <source>%1: 記錄檔無法寫入: %2</source>
        <translation>%1: the record file cannot be written: %2</translation>
    </message>
    <message>
        <source>記錄檔的設定無法儲存: %1</source>
        <translation>The record file setting could not be stored: %1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zelbrix::Prompter</name>
    <message>
        <source>Unknown error.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zelbrix::QtPrompter</name>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zelbrix::RecentFilesMenu</name>
    <message>
        <source>The list of recent files could not be stored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This file is not there now.</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A comparison with the device is going: leaving stops it, and its result is not shown.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A read run is going: leaving stops it, and the editor does not get the device&apos;s flash.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A programming run is verifying the device: leaving stops it, and whether the device holds the image stays unknown.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A programming run is going: leaving stops it, and the device will be left half-programmed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop the run and leave?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run stopped</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Relay 觸發式</source>
        <translation>Relay Trigger</translation>
    </message>
    <message>
        <source>UART Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TYPE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bit / Sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data bit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop bit</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sheet could not be written to
%1

%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zelbrix::SlotTile</name>
    <message>
        <source>連線中...</source>
        <translation>Connecting...</translation>
    </message>
    <message>
        <source>已停止</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>開始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>待機</source>
        <translation>Idle</translation>
    </message>
    <message>
        <source>執行中</source>
        <translation>Running</translation>
    </message>
    <message>
        <source>成功</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>失敗</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>剩 %1 秒</source>
        <translation>%1 s left</translation>
    </message>
    <message>
        <source>%1 秒</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>記錄未寫入: %1</source>
        <translation>Record not written: %1</translation>
    </message>
    <message>
        <source>Slot %1 %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zelbrix::StationCounters</name>
    <message>
        <source>計數</source>
        <translation>Counts</translation>
    </message>
    <message>
        <source>失敗之中，交握時沒有裝置回應的: 治具上可能沒有裝置。</source>
        <translation>Of the failed, those where no device answered the handshake: the fixture may be empty.</translation>
    </message>
    <message>
        <source>用 Esc 或關閉停止的執行: 不算裝置，也不算進每小時。</source>
        <translation>Runs stopped with Esc or by closing: not devices, and not counted per hour.</translation>
    </message>
    <message>
        <source>port 無法使用而沒有開始的執行: 不算裝置，也不算進每小時。</source>
        <translation>Runs that did not start because the port could not be used: not devices, and not counted per hour.</translation>
    </message>
    <message>
        <source>歸零</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>成功: %1</source>
        <translation>OK: %1</translation>
    </message>
    <message>
        <source>失敗: %1</source>
        <translation>Failed: %1</translation>
    </message>
    <message>
        <source>無裝置回應: %1</source>
        <translation>No device answered: %1</translation>
    </message>
    <message>
        <source>每小時: %1 台</source>
        <translation>Per hour: %1</translation>
    </message>
    <message>
        <source>已停止: %1</source>
        <translation>Stopped: %1</translation>
    </message>
    <message>
        <source>未開始: %1</source>
        <translation>Not started: %1</translation>
    </message>
</context>
<context>
    <name>zelbrix::StationDatabasePanel</name>
    <message>
        <source>資料庫...</source>
        <translation>Database...</translation>
    </message>
    <message>
        <source>資料庫: 不使用</source>
        <translation>database: none</translation>
    </message>
    <message numerus="yes">
        <source>資料庫: %n 筆記錄等待送出，最後的錯誤 %1</source>
        <translation>
            <numerusform>database: %n record waiting, last error %1</numerusform>
            <numerusform>database: %n records waiting, last error %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>資料庫: %n 筆記錄等待送出</source>
        <translation>
            <numerusform>database: %n record waiting</numerusform>
            <numerusform>database: %n records waiting</numerusform>
        </translation>
    </message>
    <message>
        <source>資料庫: 記錄都已送到 %1</source>
        <translation>database: every record shipped to %1</translation>
    </message>
    <message>
        <source>資料庫</source>
        <translation>Database</translation>
    </message>
    <message>
        <source>記錄也送到工廠的 PostgreSQL 資料庫:
postgresql://使用者@主機:port/資料庫 (空白: 不送)
密碼不放在這裡: 放在 ~/.pgpass 或 PGPASSWORD。</source>
        <translation>Records are shipped to the plant&apos;s PostgreSQL database as well:
postgresql://user@host:port/database (empty: none)
The password does not go here: put it in ~/.pgpass or PGPASSWORD.</translation>
    </message>
    <message>
        <source>資料庫無法使用。</source>
        <translation>The database cannot be used.</translation>
    </message>
    <message>
        <source>資料庫: 設定檔中的網址不能使用 (%1)，記錄沒有送出</source>
        <translation>database: the URL in the settings file cannot be used (%1); records are not shipped</translation>
    </message>
    <message>
        <source>資料庫: 其餘的記錄都已送到 %1</source>
        <translation>database: every other record shipped to %1</translation>
    </message>
    <message numerus="yes">
        <source>資料庫: %n 行擱置，沒有送出 (不是記錄，或被資料庫拒絕)，第一行 %1</source>
        <translation>
            <numerusform>database: %n line set aside, not shipped (no record, or refused by the database): %1</numerusform>
            <numerusform>database: %n lines set aside, not shipped (no records, or refused by the database); the first: %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>zelbrix::StationImagePanel</name>
    <message>
        <source>沒有按鍵有指令</source>
        <translation>no key has a command</translation>
    </message>
    <message>
        <source>有指令的按鍵: %1</source>
        <translation>keys with commands: %1</translation>
    </message>
    <message>
        <source>%1, %2 bit/s; %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>燒錄檔</source>
        <translation>Image File</translation>
    </message>
    <message>
        <source>開啟...</source>
        <translation>Open...</translation>
    </message>
    <message>
        <source>使用編輯器的檔案</source>
        <translation>Use the Editor&apos;s Image</translation>
    </message>
    <message>
        <source>重新載入</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>(尚未載入燒錄檔)</source>
        <translation>(no image file loaded)</translation>
    </message>
    <message>
        <source>(編輯器中未存檔的內容)</source>
        <translation>(unsaved content of the editor)</translation>
    </message>
    <message>
        <source> (編輯器)</source>
        <translation> (editor)</translation>
    </message>
    <message>
        <source>編輯器的內容沒有存成檔案: 記錄的 image 是空的，並標示 image_unsaved。</source>
        <translation>The editor&apos;s content is not saved to a file: records have an empty image and are marked image_unsaved.</translation>
    </message>
    <message>
        <source>編輯器的內容與 %1 不同 (有未存檔的編輯): 記錄標示 image_unsaved，SHA-256 是編輯器內容的。</source>
        <translation>The editor&apos;s content differs from %1 (unsaved edits): records are marked image_unsaved, and the SHA-256 is that of the editor&apos;s content.</translation>
    </message>
    <message>
        <source>之後在編輯器中的修改不會傳到這裡: 要用新的內容，再按「使用編輯器的檔案」。</source>
        <translation>Later edits in the editor do not reach the station: to use them, press “Use the Editor&apos;s Image” again.</translation>
    </message>
    <message>
        <source>燒錄檔在磁碟上已變更: 仍使用載入時的內容 (SHA-256 %1)，按「重新載入」改用新的內容。</source>
        <translation>The image file has changed on disk: the content as loaded is still used (SHA-256 %1); press “Reload” to use the new content.</translation>
    </message>
    <message>
        <source>燒錄檔無法開啟。</source>
        <translation>The image file could not be opened.</translation>
    </message>
    <message>
        <source>開啟燒錄檔</source>
        <translation>Open Image File</translation>
    </message>
    <message>
        <source>所有檔案 (*)</source>
        <translation>All files (*)</translation>
    </message>
</context>
<context>
    <name>zelbrix::StationRecordPanel</name>
    <message>
        <source>生產記錄</source>
        <translation>Production Record</translation>
    </message>
    <message>
        <source>變更記錄檔...</source>
        <translation>Change Record File...</translation>
    </message>
    <message>
        <source>開啟資料夾</source>
        <translation>Open Folder</translation>
    </message>
    <message numerus="yes">
        <source>%n 筆記錄未寫入</source>
        <translation>
            <numerusform>%n record not written</numerusform>
            <numerusform>%n records not written</numerusform>
        </translation>
    </message>
    <message>
        <source>每 %1 秒再試一次; 它們現在只在記憶體中。</source>
        <translation>Tried again every %1 s; for now they are only in memory.</translation>
    </message>
    <message>
        <source>每 %1 秒再試一次; 寫入之前保存在 %2。</source>
        <translation>Tried again every %1 s; until then they are kept in %2.</translation>
    </message>
    <message>
        <source>記錄檔 %1 在網路檔案系統上，其中也有其他電腦 (%2) 的記錄: 兩台電腦附加到網路上的同一個檔案時可能互相覆蓋記錄。每個燒錄站請用自己的記錄檔 (zelbrix-cli report 可以一起讀多個檔案)。</source>
        <translation>The record file %1 is on a network file system and also holds records of other computers (%2): two computers appending to one file on a network can overwrite each other&apos;s records. Give each station a record file of its own (zelbrix-cli report reads many files together).</translation>
    </message>
    <message>
        <source>每天一個檔案</source>
        <translation>One file per day</translation>
    </message>
    <message>
        <source>生產記錄檔</source>
        <translation>Production Record File</translation>
    </message>
    <message>
        <source>生產記錄 (*.jsonl)</source>
        <translation>Production records (*.jsonl)</translation>
    </message>
    <message>
        <source>所有檔案 (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>生產記錄檔無法使用。</source>
        <translation>The production record file cannot be used.</translation>
    </message>
</context>
<context>
    <name>zelbrix::StationSlotsDialog</name>
    <message>
        <source>燒錄座</source>
        <translation>Slots</translation>
    </message>
    <message>
        <source>燒錄座 (依序為第 1, 2, 3... 座):</source>
        <translation>Slots (in order: slot 1, 2, 3...):</translation>
    </message>
    <message>
        <source>COM1 或 /dev/serial/by-path/...</source>
        <translation>COM1 or /dev/serial/by-path/...</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新增</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>匯入...</source>
        <translation>Import...</translation>
    </message>
    <message>
        <source>移除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Move Up</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Move Down</translation>
    </message>
    <message>
        <source>這個 port 不能成為燒錄座。</source>
        <translation>This port cannot be a slot.</translation>
    </message>
    <message>
        <source>匯入 ports 檔</source>
        <translation>Import Ports File</translation>
    </message>
    <message>
        <source>Ports 檔 (*.ports *.txt)</source>
        <translation>Ports files (*.ports *.txt)</translation>
    </message>
    <message>
        <source>所有檔案 (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>ports 檔無法讀取。</source>
        <translation>The ports file could not be read.</translation>
    </message>
    <message>
        <source>燒錄座無法使用。</source>
        <translation>The slots cannot be used.</translation>
    </message>
</context>
<context>
    <name>zelbrix::StationWindow</name>
    <message>
        <source>ZELBRIX 生產燒錄站</source>
        <translation>ZELBRIX Production Station</translation>
    </message>
    <message>
        <source>鍵盤: 1–9, 0 開始第 1–10 座   空白鍵 / Enter 開始所有待機的座   Esc 停止全部</source>
        <translation>Keys: 1–9, 0 start slot 1–10   Space / Enter start all idle slots   Esc stops all</translation>
    </message>
    <message>
        <source>設定檔中的燒錄座有些不能使用:
%1</source>
        <translation>Some slots in the settings file cannot be used:
%1</translation>
    </message>
    <message>
        <source>工作</source>
        <translation>Job</translation>
    </message>
    <message>
        <source>燒錄並檢驗</source>
        <translation>Program and Verify</translation>
    </message>
    <message>
        <source>只檢驗</source>
        <translation>Verify Only</translation>
    </message>
    <message>
        <source>燒錄座...</source>
        <translation>Slots...</translation>
    </message>
    <message>
        <source>還沒有燒錄座: 按「燒錄座...」加入 port。</source>
        <translation>No slots yet: press “Slots...” to add ports.</translation>
    </message>
    <message>
        <source>燒錄座執行中時不能變更燒錄座。</source>
        <translation>The slots cannot be changed while slots are running.</translation>
    </message>
    <message>
        <source>燒錄座無法變更。</source>
        <translation>The slots could not be changed.</translation>
    </message>
    <message>
        <source>尚未載入燒錄檔: 先開啟燒錄檔。</source>
        <translation>No image file loaded: open an image file first.</translation>
    </message>
    <message>
        <source>停止所有執行中的燒錄座 (%1 座)?</source>
        <translation>Stop all running slots (%1)?</translation>
    </message>
    <message>
        <source>燒錄中的裝置會只燒錄了一部分，要重新燒錄。</source>
        <translation>Devices being programmed are left half-programmed and must be programmed again.</translation>
    </message>
    <message>
        <source>有 %1 座正在執行。停止它們並關閉生產燒錄站?</source>
        <translation>%1 slots are running. Stop them and close the production station?</translation>
    </message>
    <message>
        <source>正在關閉: 等待 %1 座停止並寫入記錄...</source>
        <translation>Closing: waiting for %1 slots to stop and their records to be written...</translation>
    </message>
    <message>
        <source>正在關閉: 等待生產記錄寫入 %1 ...</source>
        <translation>Closing: waiting for the records to be written to %1 ...</translation>
    </message>
    <message numerus="yes">
        <source>%n 筆記錄未寫入。仍要關閉生產燒錄站?</source>
        <translation>
            <numerusform>%n record not written. Close the production station anyway?</numerusform>
            <numerusform>%n records not written. Close the production station anyway?</numerusform>
        </translation>
    </message>
    <message>
        <source>它們只在記憶體中: 關閉之後就遺失了。</source>
        <translation>They are only in memory: once the station is closed they are lost.</translation>
    </message>
    <message>
        <source>它們保存在 %1，下次開啟生產燒錄站時會再寫入記錄檔。</source>
        <translation>They are kept in %1 and written to the record file when the production station is opened next.</translation>
    </message>
</context>
<context>
    <name>zelbrix::Status</name>
    <message>
        <source>比對相同</source>
        <translation>Identical</translation>
    </message>
    <message>
        <source>比對不同</source>
        <translation>Differences:</translation>
    </message>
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
</context>
<context>
    <name>zelbrix::TForm1</name>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recent &amp;Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;ave as...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Compare With File…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print S&amp;heet…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Export Sheet as PDF…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear &amp;Marks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Programmer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Programming Flash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Read From Flash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Compare With Flash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Production &amp;Station…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Command</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Append Checksum…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Try Key on Equipment…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The image in the window has changes that are not saved.
Do you want to save them before the device&apos;s image replaces it?</source>
        <translation>The image in the window has changes that are not saved.
Do you want to save them before the device&apos;s image replaces it?</translation>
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
        <source>時間</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>按鍵</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>送出</source>
        <translation>Sent</translation>
    </message>
    <message>
        <source>回應</source>
        <translation>Reply</translation>
    </message>
    <message>
        <source>試送記錄</source>
        <translation>Tries</translation>
    </message>
    <message numerus="yes">
        <source>%1 (%n bytes,第一個 byte 在送出後 %2 ms)</source>
        <translation>
            <numerusform>%1 (%n byte, the first %2 ms after sending)</numerusform>
            <numerusform>%1 (%n bytes, the first %2 ms after sending)</numerusform>
        </translation>
    </message>
    <message>
        <source> (之後還有 bytes)</source>
        <translation> (more bytes followed)</translation>
    </message>
    <message>
        <source>沒有回應 (等待 %1 ms)</source>
        <translation>No reply within %1 ms</translation>
    </message>
    <message>
        <source>Port 無法使用: %1</source>
        <translation>Port unavailable: %1</translation>
    </message>
</context>
<context>
    <name>zelbrix::TrySettingsBox</name>
    <message>
        <source>試送的設定</source>
        <translation>Settings for the Try</translation>
    </message>
    <message>
        <source>use these in the image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取回影像的設定</source>
        <translation>Take the Image&apos;s Settings</translation>
    </message>
    <message>
        <source>Bit / Sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data bit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop bit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>請選擇 bit rate。</source>
        <translation>Choose a bit rate.</translation>
    </message>
</context>
<context>
    <name>zelbrix::TryWindow</name>
    <message>
        <source>在設備上試送按鍵指令</source>
        <translation>Try Key on Equipment</translation>
    </message>
    <message>
        <source>COM1 或 /dev/serial/by-id/...</source>
        <translation>COM1 or /dev/serial/by-id/...</translation>
    </message>
    <message>
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send all keys</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>複製清單</source>
        <translation>Copy List</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>按鍵:</source>
        <translation>Key:</translation>
    </message>
    <message>
        <source>等待回應:</source>
        <translation>Wait for a reply:</translation>
    </message>
    <message>
        <source>按鍵間隔:</source>
        <translation>Pause between keys:</translation>
    </message>
    <message>
        <source>十六進位:</source>
        <translation>Hex:</translation>
    </message>
    <message>
        <source>文字:</source>
        <translation>Text:</translation>
    </message>
    <message>
        <source>設定無法寫入影像。</source>
        <translation>The settings could not be written into the image.</translation>
    </message>
    <message>
        <source>鍵盤以紅外線送出 K%1 的指令;這裡的試送以序列資料送出同樣的 bytes (有些紅外線發射器接受序列輸入)。</source>
        <translation>The keypad sends K%1&apos;s command as infrared; this try sends the same bytes as serial data (some IR blasters take serial input).</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>K%1 沒有要送出的 bytes。</source>
        <translation>K%1 has no bytes to send.</translation>
    </message>
    <message>
        <source>請選擇 bit rate。</source>
        <translation>Choose a bit rate.</translation>
    </message>
    <message>
        <source>%1 leads to no device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>送出 %n bytes: %1  &quot;%2&quot;</source>
        <translation>
            <numerusform>Sent %n byte: %1  &quot;%2&quot;</numerusform>
            <numerusform>Sent %n bytes: %1  &quot;%2&quot;</numerusform>
        </translation>
    </message>
    <message>
        <source>等待回應...</source>
        <translation>Waiting for a reply...</translation>
    </message>
    <message>
        <source>燒錄或讀取進行中,設定現在不能變更。</source>
        <translation>A programming or read run is under way; the settings cannot change now.</translation>
    </message>
</context>
</TS>
