#!/usr/bin/env python3
"""Fails unless both translations are whole: lupdate run over the sources
(as `update_translations` runs it) must find every text already in each .ts
file and none left over, and no entry may be unfinished, vanished or
obsolete.

usage: translations_check.py LUPDATE SOURCES_LIST TS_FILE... [-- LUPDATE_OPTION...]"""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def messages(path):
    """Every message as (context, source, numerus), with the type of its
    translation ('' when finished)."""
    found = {}
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            key = (name, message.findtext("source"), message.get("numerus") == "yes")
            found[key] = message.find("translation").get("type", "")
    return found


def shown(key):
    context, source, _ = key
    return f"{context}: {source!r}"


def main(argv):
    if "--" in argv:
        at = argv.index("--")
        argv, options = argv[:at], argv[at + 1:]
    else:
        options = []
    lupdate, sources, ts_files = argv[1], argv[2], argv[3:]
    problems = []
    with tempfile.TemporaryDirectory() as folder:
        for ts in ts_files:
            copy = pathlib.Path(folder) / pathlib.Path(ts).name
            shutil.copyfile(ts, copy)
            run = subprocess.run([lupdate, *options, "@" + sources, "-ts", str(copy)],
                                 capture_output=True, text=True)
            if run.returncode != 0:
                problems.append(f"{ts}: lupdate failed:\n{run.stdout}{run.stderr}")
                continue
            before, after = messages(ts), messages(copy)
            name = pathlib.Path(ts).name
            for key in after.keys() - before.keys():
                problems.append(f"{name}: missing, a text of the sources: {shown(key)}")
            for key in before.keys() - after.keys():
                problems.append(f"{name}: obsolete, in no source: {shown(key)}")
            for key, kind in before.items():
                if kind:
                    problems.append(f"{name}: {kind}: {shown(key)}")
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} problems; take the sources' texts in with "
              "`cmake --build BUILD --target update_translations` and translate them "
              "(docs/development.md, Translations)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
