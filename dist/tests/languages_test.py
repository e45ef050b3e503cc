#!/usr/bin/env python3
"""The desktop entry and the AppStream metainfo speak the languages the window speaks.

    languages_test.py DESKTOP_ENTRY METAINFO FALLBACK LANGUAGE...

LANGUAGE... are the codes of translations/languages.txt and FALLBACK the one of its fallback
language, as the build reads them. The untranslated texts of both files are the fallback
language's: what a desktop in a language without texts of its own shows. Every other language
of the table, the source language too, has its own:
  - in the desktop entry a `Key[code]=` line, not empty, for each text the entry holds (the
    keys a desktop entry translates: Name, GenericName, Comment, Keywords);
  - in the metainfo an `xml:lang="code"` copy of each element the file translates (one that has
    a copy in any language: the name, the summary) and as many paragraphs of the description as
    the untranslated one has.
A text for a language the table does not list, or for the fallback, is a fault too. Prints one
line for each fault, naming the file and the language, and exits 1 if there is any.
"""

import re
import sys
import xml.etree.ElementTree as ElementTree

TEXT_KEYS = ["Name", "GenericName", "Comment", "Keywords"]
LANG = "{http://www.w3.org/XML/1998/namespace}lang"
TABLE = "translations/languages.txt"


def stray_language(code, fallback, languages):
    """Why a text in language `code` should not be there, or None."""
    if code == fallback:
        return f"{code} is the fallback language, whose texts are the untranslated ones"
    if code not in languages:
        return f"{TABLE} does not list {code}"
    return None


def desktop_entry_faults(path, fallback, languages):
    with open(path, encoding="utf-8") as entry:
        lines = entry.read().splitlines()
    group = None
    texts = {}  # (key, code or None) -> value, of the [Desktop Entry] group
    for line in lines:
        if line.startswith("["):
            group = line
            continue
        found = re.fullmatch(r"([A-Za-z0-9-]+)(?:\[([^\]]+)\])?=(.*)", line)
        if group == "[Desktop Entry]" and found:
            texts[(found[1], found[2])] = found[3]
    faults = []
    for code in languages:
        if code == fallback:
            continue
        for key in TEXT_KEYS:
            if (key, None) not in texts:
                continue
            if (key, code) not in texts:
                faults.append(f"{path}: {code} ({TABLE}) has no {key}[{code}]= line")
            elif not texts[(key, code)].strip():
                faults.append(f"{path}: {code} ({TABLE}) has an empty {key}[{code}]= line")
    for key, code in texts:
        why = code and key in TEXT_KEYS and stray_language(code, fallback, languages)
        if why:
            faults.append(f"{path}: {key}[{code}]: {why}")
    return faults


def metainfo_faults(path, fallback, languages):
    root = ElementTree.parse(path).getroot()
    faults = []
    for parent in root.iter():
        # Per tag among the parent's children: how many are untranslated, and how many each
        # language has.
        counts = {}
        for child in parent:
            counts.setdefault(child.tag, {}).setdefault(child.get(LANG), 0)
            counts[child.tag][child.get(LANG)] += 1
        for tag, per_language in counts.items():
            if len(per_language) == 1:
                continue  # not translated
            where = f"<{tag}>" if parent is root else f"<{tag}> of <{parent.tag}>"
            untranslated = per_language.get(None, 0)
            for code in languages:
                if code == fallback:
                    continue
                have = per_language.get(code, 0)
                if have != untranslated:
                    faults.append(
                        f'{path}: {code} ({TABLE}) has {have} {where} with xml:lang="{code}",'
                        f" against {untranslated} untranslated"
                    )
            for code in per_language:
                why = code and stray_language(code, fallback, languages)
                if why:
                    faults.append(f'{path}: {where} with xml:lang="{code}": {why}')
    return faults


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__.split("\n\n")[1])
    desktop_entry, metainfo, fallback, *languages = sys.argv[1:]
    if fallback not in languages:
        sys.exit(f"FAIL: the fallback {fallback} is not among the languages {languages}")
    faults = desktop_entry_faults(desktop_entry, fallback, languages)
    faults += metainfo_faults(metainfo, fallback, languages)
    for fault in faults:
        print(f"FAIL: {fault}")
    if faults:
        sys.exit(1)
    others = [code for code in languages if code != fallback]
    print(f"PASS: desktop entry and metainfo have their texts in {', '.join(others)}")


main()
