#!/usr/bin/env python3
"""Fails when a relative link or picture in README.md or docs/*.md leads
nowhere: a file that does not exist, or a #anchor that names no heading of
the page it points into (anchors as GitHub makes them from headings)."""
import pathlib
import re
import sys
import urllib.parse

LINK = re.compile(r"!?\[(?:[^\[\]]|\[[^\[\]]*\])*\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")


def prose(text):
    """The text with code blocks and code spans blanked out: a bracket in an
    example command is no link, a '#' line in a code block no heading."""
    out, fenced, previous = [], False, "blank"
    for line in text.split("\n"):
        if line.lstrip().startswith("```"):
            fenced = not fenced
            out.append("")
            continue
        if fenced or (line.startswith("    ") and previous in ("blank", "code")):
            out.append("")
            previous = "code" if not fenced else previous
            continue
        out.append(line)
        previous = "text" if line.strip() else ("code" if previous == "code" else "blank")
    # A code span may run over lines: blank it out and keep the line count.
    return re.sub(r"`[^`]*`", lambda span: re.sub(r"[^\n]", " ", span.group()), "\n".join(out))


def anchors(path, cache={}):
    if path not in cache:
        found, seen = set(), {}
        text = path.read_text(encoding="utf-8")
        blanked = prose(text).split("\n")
        for raw, kept in zip(text.split("\n"), blanked):
            match = HEADING.match(kept) if kept else None
            if not match:
                continue
            title = HEADING.match(raw).group(2)
            title = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", title)  # a link: its text
            slug = re.sub(r"[^\w\- ]", "", title.lower()).replace(" ", "-")
            n = seen.get(slug, 0)
            seen[slug] = n + 1
            found.add(slug if n == 0 else f"{slug}-{n}")
        cache[path] = found
    return cache[path]


def check(page, root):
    problems = []
    text = prose(page.read_text(encoding="utf-8"))
    for match in LINK.finditer(text):
        target = match.group(1)
        if re.match(r"^[a-z][a-z0-9+.-]*:", target, re.I):
            continue  # http:, https:, mailto: — not checked here
        line = text.count("\n", 0, match.start()) + 1
        where = f"{page.relative_to(root)}:{line}"
        file_part, _, anchor = target.partition("#")
        linked = (page.parent / urllib.parse.unquote(file_part)).resolve() if file_part else page
        if not linked.exists():
            problems.append(f"{where}: {target}: no such file")
            continue
        if anchor and linked.suffix == ".md" and anchor not in anchors(linked):
            problems.append(f"{where}: {target}: no heading gives #{anchor}")
    return problems


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    pages = [root / "README.md", *sorted((root / "docs").glob("*.md"))]
    problems = []
    for page in pages:
        problems += check(page, root)
    for problem in problems:
        print(problem)
    print(f"{len(pages)} pages checked, {len(problems)} broken links")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
