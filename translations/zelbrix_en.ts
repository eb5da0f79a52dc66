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
    <name>zelbrix-cli</name>
    <message>
        <source>zelbrix-cli: %1
Try &apos;zelbrix-cli --help&apos;.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 leads to no device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stopped by Ctrl-C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stopped by SIGTERM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 needs at least one --port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>with several ports, OUTPUT must hold {port} (for example dump-{port}.232)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>exists and is not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>exists; give --force to replace it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its folder does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its folder cannot be written: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 and %2 would both read into %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the record cannot be written: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 appeared while the device was read; not replaced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be written: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zelbrix-cli: %1: the record of %2 could not be written: %3
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ended at once by a second signal; the device may be half written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Programs, verifies and reads ZELBRIX keypad controllers; decodes and compares their image files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shows this help.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shows the version.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A port to run on (may be given several times).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ports to run on, one per line (&apos;#&apos; starts a comment).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>read: replace an existing OUTPUT.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prints JSON: one object per port as its run ends (doctor: per check).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>info: writes the image&apos;s printable sheet into FILE (PDF).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>program, verify, read: appends a record of every run as it ends to FILE (one JSON object per line).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no command given</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 takes %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no arguments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>one IMAGE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--json is not used with --pdf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>two images, IMAGE_A and IMAGE_B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>one OUTPUT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--log needs a file name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the sheet needs a GUI application to lay out its text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is the image itself; the sheet would replace it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zelbrix-cli: standard output cannot be written (%1): nothing more is printed there; every run goes on to its end, and the exit status tells how they ended
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> and </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>there is no such device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the link leads to %1, which does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plug the adapter in, or point the name at the right device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plug the adapter into the USB socket this name stands for</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plug in the adapter this name stands for</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; `zelbrix-cli ports` lists the adapters there are.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the device exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the device exists: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, but %1 is a plain device name: it can lead to another adapter when the adapters are plugged in another order</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use its stable name in the settings file: [Ports] %1=%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use its stable name: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its owner and mode cannot be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 may open it (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 may not open it yet (%2): %1 is in group %3, but this login started before that</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log out and in again (or start a shell in the group with: newgrp %1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 may not open it (%2): only group %3 may, and %1 is not in it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add yourself to the group: sudo usermod -aG %1 %2, then log out and in again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>only its owner may open it (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Give it to group dialout with a udev rule in /etc/udev/rules.d/70-zelbrix-bench.rules, plug it in again, and join the group (sudo usermod -aG dialout %1, then log in again):
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the lock file %1 names no process that can be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>See which program made it: ls -l %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>process %1 (%2) holds it: lock file %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>name unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close that program, or wait for its run to end, and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the lock file %1 is left over from process %2, which no longer runs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This program removes it by itself; for other programs remove it: sudo rm %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no other program has locked it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>opens at 19200 bit/s 8N1 (opened and closed, nothing sent)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot be opened at 19200 bit/s 8N1: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>or, if this machine uses no modem, stop it: sudo systemctl disable --now ModemManager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>running: it may open serial adapters and send them its own probes when they are plugged in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run this check again with the bench&apos;s adapters plugged in for the rule that keeps it off them, </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>running, and told by a udev rule to leave the adapters present alone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>running, and nothing tells it to leave adapters with USB id %1 alone: it may open them and send them its own probes when they are plugged in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put this in /etc/udev/rules.d/99-zelbrix-bench.rules, run sudo udevadm control --reload and plug the adapters in again (</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not installed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>installed, but its udev rules are switched off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>installed; its udev rules claim none of the common USB serial chips</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If no braille display is used here, remove it: sudo apt remove brltty; or switch its rules off: sudo ln -s /dev/null /etc/udev/rules.d/%1. Then plug the adapters in again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the USB device %1 (%2) in socket %3 has no serial port: brltty has most likely taken it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>installed, and its udev rules claim %1 for braille displays: it takes such an adapter from its serial driver when it is plugged in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (present: %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>USB serial adapters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>none plugged in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no serial number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>serial number %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; it has no /dev/serial/by-path name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These names come from udev: check that systemd-udevd runs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use their /dev/serial/by-path names, which stand for the USB socket (see the ports file below).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 have no serial number, so their /dev/serial/by-id names cannot tell them apart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 have the same serial number and so the same /dev/serial/by-id name, which leads to one of them only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, serial number </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, no stable name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ports file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a ports file for this bench, with by-path names in the order the adapters were plugged in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save these lines as bench.ports and give --ports-from bench.ports: each USB socket then keeps its place in the list:
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no settings file yet, so COMn leads to /dev/ttyS(n-1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make it yours and readable: sudo chown $USER %1 &amp;&amp; chmod u+rw %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot be understood: it is not a settings file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move it aside; the editor makes a new one when it stores the port choice.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>readable; no [Ports] entries, so COMn leads to /dev/ttyS(n-1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>readable; %1 [Ports] %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>entries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write the path in double quotes: %1=&quot;/dev/serial/by-path/...&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a port name of the list, so no name leads here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use COM1 to COM%1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>leads to a device that exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>leads to a device that does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plug the adapter in, or correct the entry; `zelbrix-cli ports` lists the adapters there are.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 problem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 problems</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 warnings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port names (settings: %1):
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  %1  refused: %2
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>present</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>      reached as %1
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
USB serial adapters:
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  none found
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>serial number </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>      no stable names (is udev running?)
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Other serial devices:
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>programmed and verified in %1 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the flash matches the image (%1 s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>flash read into %1 in %2 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 after %3 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PORT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DEVICE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RESULT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SECONDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DIFFERENCES</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 ok</source>
        <extracomment>&quot;ok&quot; is the result word of the RESULT column.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 after %2 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2/%3 [%4%5] %6 s left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ended</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ports: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zelbrix-cli: stopping every run...
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>build: the image file to write.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>checksum: sum, xor, or or negsum.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>checksum: the first byte it covers, from 1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>checksum: the last byte it covers (default: the last but a final CR).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>one TEXT.json</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>build needs -o IMAGE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>checksum takes the command&apos;s BYTES</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>checksum needs --kind</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zelbrix-cli: warning: %1
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 bytes: too large for an image&apos;s JSON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is the JSON itself; the image would replace it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not an image&apos;s JSON: an object, as info --json prints it, was expected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--kind takes sum, xor, or or negsum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 takes a byte number from 1 to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>program, verify, read: ships every record to this PostgreSQL database too.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>report, records: the plant&apos;s PostgreSQL database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>report: records from this day on (YYYY-MM-DD).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>report: records up to this day (YYYY-MM-DD).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>report: only this host&apos;s records.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The command&apos;s files (checksum: its BYTES).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not used by %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--record-db needs a database URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>report takes one or more record files, or --db URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>report takes record files or --db URL, not both</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 takes a day as YYYY-MM-DD, not &apos;%2&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>records takes init-db or ship</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>records %1 needs --db URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>records init-db takes no files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>records ship takes one or more record files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zelbrix-cli: %1: the record of %2 was written at a later attempt
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 record could not be written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 records could not be written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zelbrix-cli: %1: %2 (%3); here they are, one JSON line each:
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zelbrix-cli: database: %1 could not be shipped (%2); they stay in %3 for the next ship
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zelbrix-cli: database: every record shipped
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 shipped (%3 new, %4 stored already)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  1 line is not a valid record and was left out:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  %1 lines are not valid records and were left out:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: made production_records (schema version %2)
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: production_records is there at schema version %2; nothing changed
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 takes a number from %2 to %3, not &apos;%4&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 byte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>settings: %1
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sent:     %1: %2
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>reply:    none within %1 ms
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>reply:    %1, the first %2 ms after sending
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(more bytes followed; the first %1 are shown)
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>send: the key (1 to 9) whose command is sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>send: the bytes to send, in the forms of the key&apos;s command line (hexadecimal pairs, or text as &quot;PWR ON\r&quot; or text:PWR ON\r).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>send: how long to wait for a reply (50 to 10000, default 1000).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>send: the bit rate (default: the image&apos;s, or 9600).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>send: none, odd or even (default: the image&apos;s, or none).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>send: 7 or 8 data bits (default: the image&apos;s, or 8).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>send: 1 or 2 stop bits (default: the image&apos;s, or 1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>send: exit 0 also when no reply came.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>send takes one --port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>send --bytes takes no IMAGE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--key is not used with --bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--bytes gives no bytes to send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>send IMAGE needs --key N (1 to 9)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>K%1 sends no bytes (its command is empty)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its bit rate code matches no rate; give --baud</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its parity code matches no parity; give --parity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--parity takes none, odd or even, not &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zelbrix-cli: note: the keypad sends K%1&apos;s command as infrared; this try sends the same bytes as serial data.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--bytes: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  1 record was refused by the database and set aside:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  %1 records were refused by the database and set aside:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no answer within %1 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zelbrix-cli: database: %1 set aside, not shipped: %2
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PORT is COM1 to COM18, led to a device as in the editor (the [Ports] section
of ~/.config/Corvane/Lumiset.conf; COMn is /dev/ttyS(n-1) unless set there),
or a device path. Several --port options, or --ports-from, run every port at
once. With several ports, read&apos;s OUTPUT must hold {port}, e.g. dump-{port}.232.
BYTES, and the commands in build&apos;s JSON, are written as in the editor&apos;s
command line: hexadecimal pairs (02 00, 0x02, $02, 02h) or text with escapes
(text:PWR ON\r; \r \n \t \0 \\ \xHH).
IMAGE is a regular file of exactly 2048 bytes. --log FILE appends one JSON
object per run that ends (the --json object with time, host, slot, image,
image_sha256 and program_version) to FILE, in one write per line.
--record-db URL also ships every record to the plant&apos;s PostgreSQL database
(postgresql://user@host:port/dbname[?sslmode=MODE]) from FILE, or without --log
from the day&apos;s file of the production station; before it exits zelbrix-cli
waits at most 5 s for the database, and what it could not ship stays in the
file for the next time. The password never goes in the URL: it comes from
~/.pgpass or PGPASSWORD.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>or</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown option %1 (did you mean --%2?)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>and</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;; the commands are %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos; (did you mean %2?); the commands are %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>help takes one COMMAND, or none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>this is an image&apos;s text form: zelbrix-cli build %1 -o IMAGE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>port names, devices, adapters&apos; stable names</source>
        <extracomment>Command, option and file names, and the check words ok, warning and problem, are typed or read by scripts: they stay as they are. A command&apos;s forms are not translated, their descriptions are.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>what an image holds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the printable sheet of an image, as PDF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the bytes in which two images differ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the image that info --json printed (edited or not),
byte for byte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a command with its checksum inserted after bytes
N to M (sum, xor, or, negsum: -sum mod 256)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>program a device and verify it (about 32 s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>compare a device&apos;s flash with an image (about 7 s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>read a device&apos;s flash into a file (about 7 s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>what production records say: per day and image,
devices programmed ok and failed, devices per hour, slowest
slot, verifications and reads apart (and per host);
--since DATE, --until DATE (YYYY-MM-DD) and --host HOST
pick records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the same from the plant&apos;s PostgreSQL database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>makes the database&apos;s table production_records
(run again, it changes nothing)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ships record files to the database; a record
shipped again is stored once</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>what on this machine stands in the way of a bench,
each check ok, warning or problem, with what to do</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>send a key&apos;s command to the equipment at the image&apos;s
settings and print the reply (exit 1: none came)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the same for bytes given as the key&apos;s command line
takes them (at 9600 bit/s, 8N1 unless set)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>this help, or a command&apos;s: its forms and options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Commands:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: %1
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ports are given with -p: -p %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stands outside [Ports]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is written %1, not %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stands under [%1], not [Ports]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, so it is not read: %2 leads to %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put it under [Ports], written so (section and port names are case-sensitive):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>port:     %1
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>one IMAGE, or --bytes FORM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--baud takes %1, not &apos;%2&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zelbrix-cli: note: the keypad cannot send at %1 bit/s; this try can.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>empty file; an image&apos;s JSON is what info --json prints</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not JSON: %1 at line %2, column %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>library show: a parameter&apos;s value (a name, or a number).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>commands of the command library each word is found in
(maker, family, model, category or command)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a library command&apos;s bytes for those values, its
checksum, line settings, source and tested mark;
ID is the family&apos;s id and the command&apos;s:
nec-projector/power-on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>checks library files (every library folder when none
is given): FILE:LINE:COLUMN: reason, exit 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zelbrix-cli: %1 (left out)
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tried %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>never tried on equipment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zelbrix-cli: no library command has every word of &apos;%1&apos;
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is no command of the library (library search finds them)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 takes no parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--param takes NAME=VALUE, NAME one of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a value of %2 (%3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bytes:    </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>text:     &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>count:    %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>param:    %1 = %2 (%3)%4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; the first, as none was given</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line:     %1%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (also %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cable:    %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>reply:    %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>source:   %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tested:   %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>from:     %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>notes:    %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, %2: no problems
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 in %2 of %3
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--json is not used by library check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--param is used by library show only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>library search takes one or more WORDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>library show takes one ID (maker-family/command)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>library takes search, show or check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is no command of the library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>params.%1 is no parameter of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>params.%1 is missing (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>params.%1 must be one of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit status:
  0    every port succeeded (diff: the images are equal; doctor: no problem;
       send: a reply came)
  1    a device or port failed: not available, no answer, verification
       failed, short answer, output not written; or a record could not be
       written (diff: the images differ; doctor: a problem was found;
       send: no reply came, unless --no-reply-ok, or the port could not be used)
       records, report --db: the database could not be reached or refused;
       library search: no command found; library check: a file has a fault
  2    usage error, or an input or output file that cannot be used
       (nothing was sent)
  130  interrupted by Ctrl-C (143 by SIGTERM): every run stopped
</source>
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
    <message>
        <source>指令庫...</source>
        <translation>Library…</translation>
    </message>
    <message>
        <source>從指令庫找出設備的指令,插入這個鍵</source>
        <translation>Find the equipment&apos;s command in the command library and insert it into this key</translation>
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
    <name>zelbrix::LibraryAddDialog</name>
    <message>
        <source>加入指令庫</source>
        <translation>Add to Library</translation>
    </message>
    <message>
        <source>個人 (%1)</source>
        <translation>Personal (%1)</translation>
    </message>
    <message>
        <source>站點 (%1)</source>
        <translation>Site (%1)</translation>
    </message>
    <message>
        <source>projectors</source>
        <translation>projectors</translation>
    </message>
    <message>
        <source>以逗號分隔: NP-P474W, NP-P554U</source>
        <translation>separated by commas: NP-P474W, NP-P554U</translation>
    </message>
    <message>
        <source>廠商文件的名稱</source>
        <translation>the title of the maker&apos;s document</translation>
    </message>
    <message>
        <source>章節或頁碼</source>
        <translation>section or page</translation>
    </message>
    <message>
        <source>K%1 的指令:</source>
        <translation>K%1&apos;s command:</translation>
    </message>
    <message>
        <source>通訊設定:</source>
        <translation>Line settings:</translation>
    </message>
    <message>
        <source>存到:</source>
        <translation>Save in:</translation>
    </message>
    <message>
        <source>廠牌:</source>
        <translation>Maker:</translation>
    </message>
    <message>
        <source>系列:</source>
        <translation>Family:</translation>
    </message>
    <message>
        <source>類別:</source>
        <translation>Category:</translation>
    </message>
    <message>
        <source>型號:</source>
        <translation>Models:</translation>
    </message>
    <message>
        <source>指令名稱:</source>
        <translation>Command name:</translation>
    </message>
    <message>
        <source>文件名稱:</source>
        <translation>Document:</translation>
    </message>
    <message>
        <source>章節或頁碼:</source>
        <translation>Section or page:</translation>
    </message>
    <message>
        <source>網址:</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>說明:</source>
        <translation>Notes:</translation>
    </message>
    <message>
        <source>沒有可以寫入的指令庫資料夾。</source>
        <translation>There is no library folder that can be written.</translation>
    </message>
</context>
<context>
    <name>zelbrix::LibraryDialog</name>
    <message>
        <source>%1 (也可 %2)</source>
        <translation>%1 (also %2)</translation>
    </message>
    <message>
        <source>指令庫</source>
        <translation>Command Library</translation>
    </message>
    <message>
        <source>搜尋廠牌、系列、型號、類別或指令名稱</source>
        <translation>Search maker, family, model, category or command</translation>
    </message>
    <message>
        <source>搜尋</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>指令</source>
        <translation>Command</translation>
    </message>
    <message>
        <source>十六進位:</source>
        <translation type="unfinished">Hex:</translation>
    </message>
    <message>
        <source>文字:</source>
        <translation type="unfinished">Text:</translation>
    </message>
    <message>
        <source>傳送字數:</source>
        <translation>Count:</translation>
    </message>
    <message>
        <source>檢查碼:</source>
        <translation>Checksum:</translation>
    </message>
    <message>
        <source>通訊設定:</source>
        <translation>Line settings:</translation>
    </message>
    <message>
        <source>接線:</source>
        <translation>Cable:</translation>
    </message>
    <message>
        <source>預期回應:</source>
        <translation>Expected reply:</translation>
    </message>
    <message>
        <source>資料來源:</source>
        <translation>Source:</translation>
    </message>
    <message>
        <source>測試:</source>
        <translation>Tested:</translation>
    </message>
    <message>
        <source>檔案:</source>
        <translation>From:</translation>
    </message>
    <message>
        <source>說明:</source>
        <translation>Notes:</translation>
    </message>
    <message>
        <source>試送...</source>
        <translation type="unfinished">Try...</translation>
    </message>
    <message>
        <source>測試者</source>
        <translation>Tested by</translation>
    </message>
    <message>
        <source>設備型號</source>
        <translation>Equipment model</translation>
    </message>
    <message>
        <source>標記為已測試</source>
        <translation>Mark as Tested</translation>
    </message>
    <message>
        <source>沒有符合的指令。</source>
        <translation>No command matches.</translation>
    </message>
    <message numerus="yes">
        <source>%n 個指令</source>
        <translation>
            <numerusform>%n command</numerusform>
            <numerusform>%n commands</numerusform>
        </translation>
    </message>
    <message>
        <source>無法載入的指令庫檔案:</source>
        <translation>Library files left out:</translation>
    </message>
    <message>
        <source>插入到 K%1</source>
        <translation>Insert into K%1</translation>
    </message>
    <message>
        <source>無</source>
        <translation>none</translation>
    </message>
    <message>
        <source>從未在設備上試過</source>
        <translation>never tried on equipment</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>%1; 影像: %2</source>
        <translation>%1; image: %2</translation>
    </message>
    <message>
        <source>這個指令的通訊設定是 %1,影像的是 %2。</source>
        <translation>This command runs at %1; the image is at %2.</translation>
    </message>
    <message>
        <source>鍵盤無法以 %1 送出。</source>
        <translation>The keypad cannot send at %1.</translation>
    </message>
    <message>
        <source>通訊設定由所有按鍵共用;其他按鍵沒有指令。</source>
        <translation>The line settings are shared by all keys; no other key holds a command.</translation>
    </message>
    <message>
        <source>通訊設定由所有按鍵共用: %1 已有指令。</source>
        <translation>The line settings are shared by all keys: %1 hold commands.</translation>
    </message>
    <message>
        <source>一併把影像的通訊設定改成 %1</source>
        <translation>Also set the image&apos;s line settings to %1</translation>
    </message>
    <message>
        <source>影像的按鍵資料是文字 (ASCII): K%1 只會送出第一個 00 之前的 bytes。</source>
        <translation>The image&apos;s keys hold text (ASCII): K%1 would send only the bytes before the first 00.</translation>
    </message>
    <message>
        <source>指令無法插入。</source>
        <translation>The command cannot be inserted.</translation>
    </message>
    <message>
        <source>K%1 試送得到預期的回應 (%2)。</source>
        <translation>K%1&apos;s try got the expected reply (%2).</translation>
    </message>
    <message>
        <source>無法標記為已測試。</source>
        <translation>The command cannot be marked as tested.</translation>
    </message>
    <message>
        <source>%1 已標記為已測試 (%2)。</source>
        <translation>%1 is marked as tested (%2).</translation>
    </message>
</context>
<context>
    <name>zelbrix::LibraryResults</name>
    <message>
        <source>指令</source>
        <translation>Command</translation>
    </message>
    <message>
        <source>出處</source>
        <translation>From</translation>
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
    <message>
        <source>Insert from Library…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add to Library…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>燒錄或讀取進行中,現在不能插入指令。</source>
        <translation>A run is active; the command cannot be inserted now.</translation>
    </message>
    <message>
        <source>K%1 沒有要加入指令庫的指令。</source>
        <translation>K%1 has no command to add to the library.</translation>
    </message>
    <message>
        <source>指令庫的指令以 RS-232 送出;影像的輸出設定不是清單中的 RS-232 設定。</source>
        <translation>Library commands are sent over RS-232; the image&apos;s output settings are not RS-232 settings of the lists.</translation>
    </message>
    <message>
        <source>%1 已存入 %2。</source>
        <translation>%1 is saved in %2.</translation>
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
