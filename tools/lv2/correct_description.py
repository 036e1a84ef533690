#!/usr/bin/env python3
"""Corrects the parameter description JUCE 7's LV2 wrapper writes into dsp.ttl.

The wrapper writes each choice's scale points in 0..1, while the ranges, defaults and the values
it exchanges with the host are in the parameter's own units (the choice index), so a host's menu
would send 0.5 for the middle item. This puts each scale point at its own value (evenly spaced
from the minimum to the maximum, as every choice is), marks choices of whole numbers as integers,
and drops the enumeration from on/off switches so that hosts draw them as toggles.
Runs after the wrapper's helper has written the bundle; running it twice changes nothing.
"""

import re
import sys

NUMBER = r"(-?[0-9.]+(?:e[-+]?[0-9]+)?)"


def scale_point_values(block):
    """The evenly spaced values from lv2:minimum to lv2:maximum, one per scale point."""
    low = float(re.search(r"lv2:minimum " + NUMBER, block).group(1))
    high = float(re.search(r"lv2:maximum " + NUMBER, block).group(1))
    count = block.count("rdf:value")
    step = (high - low) / (count - 1)
    return [low + index * step for index in range(count)]


def number_text(value):
    return str(int(value)) if value == int(value) else repr(value)


def correct_parameter(block):
    if "a lv2:Parameter" not in block or "lv2:scalePoint" not in block:
        return block

    values = scale_point_values(block)
    remaining = iter(values)
    block = re.sub(r"rdf:value " + NUMBER, lambda _: "rdf:value " + number_text(next(remaining)), block)

    if "lv2:toggled" in block:
        return block.replace("lv2:portProperty lv2:enumeration , lv2:toggled", "lv2:portProperty lv2:toggled")

    if any(value != int(value) for value in values):
        return block

    return block.replace("lv2:portProperty lv2:enumeration ;", "lv2:portProperty lv2:enumeration , lv2:integer ;")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: correct_description.py BUNDLE/dsp.ttl")

    path = sys.argv[1]

    with open(path, encoding="utf-8") as source:
        blocks = source.read().split("\n\n")

    with open(path, "w", encoding="utf-8") as target:
        target.write("\n\n".join(correct_parameter(block) for block in blocks))


if __name__ == "__main__":
    main()
