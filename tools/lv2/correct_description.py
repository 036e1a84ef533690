#!/usr/bin/env python3
"""Corrects the description JUCE 7's LV2 wrapper writes into the bundle, so that hosts read the
parameters as they are and `lv2_validate` finds nothing to object to.

dsp.ttl, the parameters: the wrapper writes each choice's scale points in 0..1, while the ranges,
defaults and the values it exchanges with the host are in the parameter's own units (the choice
index), so a host's menu would send 0.5 for the middle item. Each scale point is put at its own
value (evenly spaced from the minimum to the maximum, as every choice is). Parameters are not
ports, so the wrapper's port properties go: a choice of whole numbers becomes a range of atom:Int
and an on/off switch one of atom:Bool, which is how hosts know to draw a menu or a toggle. The
parameters with a label get the matching unit.

dsp.ttl, the plug-in: its one event input claims time:Position and patch:Message only. A host
feeds an event input that claims MIDI only when it has MIDI to connect there, and Ardour then
sends such an input no transport either: on an audio track the plug-in never learnt that the
song was playing. The doap terms the wrapper writes belong to a project, which the plug-in is
said to be; the empty home page and mail address go.

ui.ttl: ui:noUserResize is a feature, not extension data; the options interface is extension
data, not a feature.

manifest.ttl: the wrapper's one preset stores the program number under a property it never
describes; it is described here (dsp.ttl).

Runs after the wrapper's helper has written the bundle; running it twice changes nothing.

    correct_description.py BUNDLE_DIR [PARAMETER=UNIT ...]
"""

import os
import re
import sys

NUMBER = r"(-?[0-9.]+(?:e[-+]?[0-9]+)?)"

# What the wrapper writes, each with what it becomes.
EVENT_INPUT_SUPPORTS = ("atom:supports\n\t\t\tmidi:MidiEvent ,\n\t\t\tpatch:Message ,\n\t\t\ttime:Position ;",
                        "atom:supports\n\t\t\tpatch:Message ,\n\t\t\ttime:Position ;")
PLUGIN_TYPE = ("\ta lv2:Plugin ;\n\tdoap:name", "\ta lv2:Plugin , doap:Project ;\n\tdoap:name")
EMPTY_CONTACTS = ("\t\tfoaf:homepage <> ;\n\t\tfoaf:mbox <> ;\n", "")
UI_EXTENSION_DATA = ("\t\tui:noUserResize ,\n\t\tui:resize ;", "\t\tui:resize ;")
UI_OPTIONS_FEATURE = ("\t\topts:interface ,\n\t\topts:options ;", "\t\topts:options ;")

PROGRAM_PROPERTY = """plug:Program
	a rdf:Property ;
	rdfs:label "Program" ;
	rdfs:comment "The number of the program a preset chooses." ;
	rdfs:range xsd:int .
"""


def scale_point_values(block):
    """The evenly spaced values from lv2:minimum to lv2:maximum, one per scale point."""
    low = float(re.search(r"lv2:minimum " + NUMBER, block).group(1))
    high = float(re.search(r"lv2:maximum " + NUMBER, block).group(1))
    count = block.count("rdf:value")
    step = (high - low) / (count - 1)
    return [low + index * step for index in range(count)]


def number_text(value):
    return str(int(value)) if value == int(value) else repr(value)


def without_port_properties(block):
    return re.sub(r"\n\tlv2:portProperty [^;]*;", "", block)


def with_range(block, atom_type):
    return block.replace("rdfs:range atom:Float ;", f"rdfs:range atom:{atom_type} ;")


def correct_parameter(block, units):
    if "a lv2:Parameter" not in block:
        return block

    name = re.match(r"plug:(\w+)", block.lstrip())
    unit = units.get(name.group(1)) if name else None

    if unit and "units:unit" not in block:
        block = re.sub(r"(lv2:maximum " + NUMBER + r")\s*\.$", rf"\1 ;\n\tunits:unit units:{unit} .", block)

    if "lv2:scalePoint" not in block:
        return block

    values = scale_point_values(block)
    remaining = iter(values)
    block = re.sub(r"rdf:value " + NUMBER, lambda _: "rdf:value " + number_text(next(remaining)), block)

    if re.search(r"lv2:portProperty [^;]*lv2:toggled", block):
        return with_range(without_port_properties(block), "Bool")

    if any(value != int(value) for value in values):
        return without_port_properties(block)

    return with_range(without_port_properties(block), "Int")


def replaced(text, pair):
    old, new = pair
    return text.replace(old, new)


def correct_dsp(text, units):
    blocks = text.split("\n\n")
    text = "\n\n".join(correct_parameter(block, units) for block in blocks)

    for pair in (EVENT_INPUT_SUPPORTS, PLUGIN_TYPE, EMPTY_CONTACTS):
        text = replaced(text, pair)

    if "plug:Program\n" not in text:
        text = text.rstrip("\n") + "\n\n" + PROGRAM_PROPERTY

    return text


def correct_ui(text):
    for pair in (UI_EXTENSION_DATA, UI_OPTIONS_FEATURE):
        text = replaced(text, pair)

    return text


def rewrite(path, correct):
    if not os.path.exists(path):
        return

    with open(path, encoding="utf-8") as source:
        text = source.read()

    with open(path, "w", encoding="utf-8") as target:
        target.write(correct(text))


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: correct_description.py BUNDLE_DIR [PARAMETER=UNIT ...]")

    bundle = sys.argv[1]
    units = dict(argument.split("=", 1) for argument in sys.argv[2:])

    rewrite(os.path.join(bundle, "dsp.ttl"), lambda text: correct_dsp(text, units))
    rewrite(os.path.join(bundle, "ui.ttl"), correct_ui)


if __name__ == "__main__":
    main()
