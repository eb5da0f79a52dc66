#!/usr/bin/env python3
"""Writes the fuzz targets' seed inputs: crafted images, settings and ports
files and production records as a bench has them, command forms from
equipment manuals, scripted devices. Run from anywhere; inputs the fuzzers
found are kept beside these (regression-*) and left alone. The seeds of
fuzz_image_json are `zelbrix-cli info --json` of the fuzz_image images, made
with the program itself, plus hand-edited ones (a command given as text, a
key of 113 bytes). fuzz_record_spool starts from the record files of
fuzz_record_lines, database URLs and a state file."""
import json
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def put(target, name, data):
    folder = os.path.join(HERE, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# ---- images: 16 blocks of 128 bytes, K1..K9 in blocks 0..8
def image(shared=(1, 0x80, 0xD0, 253, 0xC0 | 0x01 | 0x02 | 0x08 | 0x10)):
    b = bytearray(2048)
    for block in range(9):
        for offset, value in zip((0, 1, 2, 3, 5), shared):
            b[block * 128 + offset] = value
    return b


def key(b, k, command, count=None, relay=0):
    base = k * 128
    b[base + 16:base + 16 + len(command)] = command
    b[base + 4] = len(command) if count is None else count
    b[base + 6] = relay


typical = image()
key(typical, 0, b"Hello!", count=5, relay=1)
key(typical, 4, bytes([0x1F, 0x20, 0x7E, 0x7F, 0xFF]), relay=4)
key(typical, 8, bytes(112), relay=9)
plain = image((0, 0, 0x50, 250, 0x04))
key(plain, 0, bytes.fromhex("0200000000 02"), relay=0)
key(plain, 1, b"PWR ON\r", relay=2)
key(plain, 2, b"MUTE\r\n", relay=3)
markup = image()
key(markup, 0, b'<b>&amp;</b> "quoted" \\x41 %1 %2', relay=0)
key(markup, 1, b"  two  spaces  ", relay=1)
key(markup, 2, b"0x10 set", relay=2)
disagreeing = bytearray(typical)
disagreeing[3 * 128 + 3] = 0xFE
disagreeing[7 * 128 + 5] ^= 0x10
full = bytearray(typical)
for k in range(9):
    key(full, k, bytes((k * 37 + i) & 0xFF for i in range(112)), count=112, relay=k % 5)
changed = bytearray(typical)
changed[0 * 128 + 16] = ord("J")
changed[2 * 128 + 4] = 9
changed[2047] = 0x55

for name, data in [("zeros.232", bytes(2048)), ("typical.232", typical), ("plain-9600.232", plain),
                   ("markup.232", markup), ("shared-disagree.232", disagreeing), ("all-ff.232", b"\xff" * 2048),
                   ("full-keys.232", full)]:
    put("fuzz_image", name, data)
    put("fuzz_image_sheet", name, data)
put("fuzz_image", "pair-three-bytes-differ.bin", typical + changed)
put("fuzz_image", "pair-pattern.bin", bytes((i * 37 + 7 + (i >> 8)) & 0xFF for i in range(2048)) + typical)
put("fuzz_image", "short-100.232", typical[:100])
put("fuzz_image", "long-2049.232", typical + b"\n")

# ---- command forms: first byte 0 hexadecimal view, 1 ASCII view (2: UTF-16 units)
forms = [
    (0, "02 00 00 00 00 02"), (0, "0x02,0x00,0x00,0x00,0x00,0x02"), (0, "$02 $00 $00"), (0, "02h 00h 1Fh"),
    (0, "020000000002"), (0, '"PWR ON\\r"'), (0, "text:PWR\\x20ON\\r\\n"), (0, "\\x02\\x00"), (0, "0G"),
    (0, "123"), (0, "AA BB CC" + " DD" * 112), (1, "PWR ON\\r"), (1, "hex:50 57 52"), (1, "0x50 0x57"),
    (1, "\\x30x10 set"), (1, "MUTE\\r\\n"), (1, "A" * 113), (1, "\\q"), (1, "tab\\there\\0"), (1, "caf\u00e9"),
    (0, "text:\u00a9 2024"), (0, "\u00e9"), (1, "\\xA9\\x17"),
]
for i, (view, text) in enumerate(forms):
    put("fuzz_command_text", "form-%02d" % i, bytes([view]) + text.encode("utf-8"))
put("fuzz_command_text", "utf16-paste", bytes([3]) + "PWR ON\r".encode("utf-16-le"))
put("fuzz_command_text", "utf16-paste-copyright", bytes([3]) + "\u00a9 PWR\r".encode("utf-16-le"))

# ---- the settings file
BYID = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0"
BYPATH = "/dev/serial/by-path/pci-0000:00:14.0-usb-0:1.2:1.0-port0"
settings = {
    "readme.conf": "[Ports]\nCOM1=/dev/ttyUSB0\nCOM2=%s\nCOM3=\"/dev/serial/by-id/usb-Vendor, Inc._Adapter-if00-port0\"\n" % BYPATH,
    "unquoted-comma.conf": "[Ports]\nCOM3=/dev/serial/by-id/usb-Vendor, Inc._Adapter-if00-port0\nCOM4=/dev/a,b\n",
    "station.conf": "ComPortIndex=2\n\n[Ports]\nCOM1=%s\n\n[Station]\nRecordFile=/srv/records/bench-a.jsonl\n"
                    "Slots\\1\\port=COM1\nSlots\\2\\port=%s\nSlots\\3\\port=com7\nSlots\\size=3\n" % (BYPATH, BYID),
    "view-and-ports.conf": "[General]\nComPortIndex=0\n\n[View]\nLanguage=en\n\n[Ports]\nCOM18=/tmp/zelbrix-com1\nCOM9=\n",
    "escapes.conf": "[Ports]\nCOM1=\"/dev/tty\\x55SB0\"\nCOM2=@Invalid()\nCOM3=@ByteArray(/dev/ttyUSB3)\n",
    "damaged.conf": "[Ports\nCOM1=/dev/ttyUSB0\n\x00\x01\x02[Station]\nSlots\\size=99\n",
}
for name, text in settings.items():
    put("fuzz_port_settings", name, text)

# ---- ports files
ports = {
    "bench-a.ports": "# bench A, left to right\n%s\n/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_D4E5F6-if00-port0\nCOM3\n" % BYID,
    "by-path.ports": "".join("/dev/serial/by-path/pci-0000:00:14.0-usb-0:1.%d:1.0-port0  # slot %d\n" % (i, i) for i in range(1, 5)),
    "sims.ports": "sims/dev1\n./sims/dev2\n\n   \n# none\nCOM18\n",
    "twice.ports": "COM1\n/dev/ttyS0\n",
}
for name, text in ports.items():
    put("fuzz_ports_file", name, text)
put("fuzz_ports_file", "bom-crlf.ports", b"\xef\xbb\xbf/dev/ttyUSB0\r\n/dev/ttyUSB1\r\n")
put("fuzz_ports_file", "utf16.ports", "COM1\nCOM2\n".encode("utf-16"))
put("fuzz_ports_file", "comments-only.ports", "# nothing yet\n\n")

# ---- production records
def record(time, slot, port, result, seconds, sha="a8db0a54bb51" + "0" * 52, message=""):
    r = {"port": port, "device": "/dev/serial/by-path/pci-0000:00:14.0-usb-0:1.%d:1.0-port0" % slot,
         "command": "program", "result": result, "seconds": seconds, "bytes_received": 2048 if result == "ok" else 0,
         "differences": 0, "first_differences": [], "message": message, "frame_gap_ms": {"min": 200.01, "max": 201.3},
         "time": time, "host": "bench-1", "slot": slot, "image": "/srv/images/lobby-panel.232", "image_sha256": sha,
         "program_version": "1.0"}
    return json.dumps(r, separators=(",", ":"))


day = [record("2025-03-04T12:00:%02d.%03dZ" % (i, i * 7), i % 4 + 1, "COM%d" % (i % 4 + 1),
              "ok" if i % 5 else "no-response", 32.5 + i / 10,
              message="" if i % 5 else "the device did not acknowledge write frame 3 of 128") for i in range(12)]
put("fuzz_record_lines", "day.jsonl", "\n".join(day) + "\n")
put("fuzz_record_lines", "cut-short.jsonl", day[0] + "\n" + day[1][:70] + "\n" + day[2] + "\n")
put("fuzz_record_lines", "odd-lines.jsonl", "\n".join([
    day[0], "", "   ", "[1,2,3]", "not json", '{"time":"2025-03-04T12:00:00.000Z","seconds":-1,"result":"ok","port":"COM1"}',
    '{"time":"2025-03-04T12:00:00.000Z","seconds":1,"result":"ok","port":"COM1","slot":0}',
    '{"time":"yesterday","seconds":1,"result":"ok","port":"COM1"}', day[3]]) + "\r\n")
put("fuzz_record_lines", "two-days.jsonl", record("2025-03-04T23:59:59.999Z", 1, "COM1", "ok", 31.9) + "\n" +
    record("2025-03-05T00:00:31.000Z", 2, "/dev/ttyUSB1", "verify-failed", 32.0, sha="") + "\n")

# ---- scripted devices: kind, image seed, flags (1: flash holds the image,
# 0x80: the port cannot open), unplug time (2 bytes, half-ms), stop tick, then
# one code per frame the device receives (nothing more: it answers on time).
for kind in range(6):
    put("fuzz_device_replies", "honest-%d" % kind, bytes([kind, 7, 1, 0, 0, 0]))
    put("fuzz_device_replies", "flash-differs-%d" % kind, bytes([kind, 7, 0, 0, 0, 0]))
put("fuzz_device_replies", "ack-at-40ms", bytes([0, 7, 1, 0, 0, 0, 2, 80, 80]))
put("fuzz_device_replies", "ack-at-41ms", bytes([3, 7, 1, 0, 0, 0, 2, 80, 82]))
put("fuzz_device_replies", "wrong-ack-then-stray", bytes([0, 7, 1, 0, 0, 0, 0, 0xA0, 0x6B, 10, 0xA1, 0x4B, 0x4B, 2]))
put("fuzz_device_replies", "answer-cut-1000", bytes([4, 7, 1, 0, 0, 0, 0, 0xC0, 0x03, 0xE8, 4]))
put("fuzz_device_replies", "answer-split", bytes([5, 7, 1, 0, 0, 0, 0, 0xE3, 0x04, 0x00, 2, 1, 2, 3, 200]))
put("fuzz_device_replies", "unplug-mid-write", bytes([3, 7, 1, 0x4E, 0x20, 0]))
# Sound devices whose acknowledgement misses the 40 ms window (45 ms), judged
# when the next frame is due: the run must succeed. The zeros after the codes
# are the ticks' (on time, not held up), read from the back.
put("fuzz_device_replies", "sound-ack-at-45ms", bytes([0, 7, 1, 0, 0, 0, 0, 90]) + bytes(992))
put("fuzz_device_replies", "sound-handshake-at-45ms", bytes([3, 7, 1, 0, 0, 0, 90]) + bytes(993))
# Ticks held up between their timer and their work (second byte from the back
# of each pair), some by most of a tick.
put("fuzz_device_replies", "held-up-ticks", bytes([3, 7, 1, 0, 0, 0]) + bytes(300) + bytes([0xC0, 0x00, 0xFF, 0x00, 0x81, 0x00] * 90))
put("fuzz_device_replies", "late-ticks", bytes([0, 7, 1, 0, 0, 0]) + bytes(40) + bytes([0xFF, 0x90, 0x81] * 20))

# ---- command library files: the shipped ones, and small ones that reach the
# reader's corners (parameters of every encoding, checksum rules, faults).
LIBRARY = os.path.join(HERE, "..", "..", "..", "data", "library")
for name in sorted(os.listdir(LIBRARY)):
    if name.endswith(".json"):
        with open(os.path.join(LIBRARY, name), "rb") as f:
            put("fuzz_library_file", name, f.read())


def library_file(commands, line=None):
    return json.dumps({"format": 1, "id": "acme", "maker": "Acme", "family": "projectors", "category": "other",
                       "line": line or {"bit_rate": 9600, "parity": "none", "data_bits": 8, "stop_bits": 1},
                       "source": {"title": "Acme guide"}, "commands": commands}, indent=2)


put("fuzz_library_file", "every-encoding.json", library_file([
    {"id": "a", "name": "A", "bytes": "{b} {b} 01", "parameters": [{"name": "b", "encoding": "byte", "min": 0, "max": 255}],
     "checksum": {"kind": "xor", "from": 2, "before_last": 1}},
    {"id": "d", "name": "D", "bytes": "\"V{v}\\r\"", "parameters": [
        {"name": "v", "encoding": "decimal", "width": 4, "align": "left", "min": 0, "max": 9999}]},
    {"id": "h", "name": "H", "bytes": "text:k {s} {t}\\r", "parameters": [
        {"name": "s", "encoding": "hex-lower", "width": 2, "min": 0, "max": 255},
        {"name": "t", "encoding": "hex", "width": 3, "values": [{"name": "x", "value": "0xABC"}, {"name": "y", "value": 1}]}],
     "reply": "text:{s}OK", "tested": {"by": "J. Chen", "date": "2026-03-02", "model": "AP-1"}},
    {"id": "n", "name": "N", "bytes": "08 22 00 00 00 02", "checksum": {"kind": "negsum", "to": 3}},
]))
put("fuzz_library_file", "faults.json", library_file([
    {"id": "bad", "name": "Bad", "bytes": "{x} 0G", "checksum": {"kind": "crc16"}},
    {"id": "bad", "name": "Twice", "bytes": "\"unclosed"},
], [{"bit_rate": 12345, "parity": "mark", "data_bits": 9, "stop_bits": 3}]))
put("fuzz_library_file", "not-json.json", "{\n  \"format\": 1\n  \"id\": \"x\"\n")
put("fuzz_library_file", "bom.json", b"\xef\xbb\xbf" + library_file([{"id": "on", "name": "On", "bytes": "text:ON\\r"}]).encode())
