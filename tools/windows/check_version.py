#!/usr/bin/env python3
"""Checks the version resource of a Windows module or program: each KEY=VALUE given must be a
string of its StringFileInfo block (what Explorer's properties and hosts show).

    check_version.py FILE KEY=VALUE...
"""
import os
import sys

KEYS = ("CompanyName", "FileDescription", "FileVersion", "InternalName", "OriginalFilename",
        "ProductName", "ProductVersion")


def version_strings(data):
    """The resource's key and value pairs: UTF-16 strings, each key followed by its value."""
    start = data.find("StringFileInfo".encode("utf-16-le"))
    if start < 0:
        return {}
    words = data[start:start + 4096]
    words = words[:len(words) // 2 * 2].decode("utf-16-le", errors="replace").split("\0")
    texts = [word for word in words if word.strip()]
    found = {}
    # Each key comes right after its entry's length and type words, which decode as a few
    # characters of their own.
    for i, text in enumerate(texts[:-1]):
        for key in KEYS:
            if text.endswith(key) and key not in found:
                found[key] = texts[i + 1]
    return found


def main():
    path, expected = sys.argv[1], dict(argument.split("=", 1) for argument in sys.argv[2:])
    with open(path, "rb") as file:
        found = version_strings(file.read())
    wrong = {key: found.get(key) for key, value in expected.items() if found.get(key) != value}
    name = os.path.basename(path)
    if wrong:
        print(f"{name}: version resource {wrong}, expected {expected}")
        return 1
    print(f"{name}: " + ", ".join(f"{key} {value}" for key, value in found.items()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
