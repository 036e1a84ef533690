/*
 * Keeps one constant colour table per skin and hands out a reference to the matching one.
 */
#include "Palette.h"

namespace art
{
const Palette& paletteFor (Skin skin)
{
    // Colours fill the struct by position, so their order must follow its fields: the fourth,
    // 0xff07070a, is deep. Both tables are built once, on the first call, even when several
    // threads ask together.
    static const Palette normal {
        juce::Colour (0xff9a63ff), juce::Colour (0xff4a86ff), juce::Colour (0xffe9e8ee),
        juce::Colour (0xff07070a), juce::Colour (0xff2a2a30), juce::Colour (0xff45454e),
        juce::Colour (0xff1b1b20), juce::Colour (0xff3a3a42), juce::Colour (0xffe9e8ee),
        juce::Colour (0xff8f55ff), juce::Colour (0xff8f55ff), juce::Colour (0xff3f7dff),
        juce::Colour (0xff0b0c16), juce::Colour (0xffc9c2ff) };

    static const Palette nova {
        juce::Colour (0xffff4fa0), juce::Colour (0xff27d9cf), juce::Colour (0xffff9a4a),
        juce::Colour (0xff120806), juce::Colour (0xff5a3220), juce::Colour (0xff8a5230),
        juce::Colour (0xff2a1a14), juce::Colour (0xff4c3024), juce::Colour (0xfff0e2c0),
        juce::Colour (0xffff4fa0), juce::Colour (0xffe8823a), juce::Colour (0xffe0b04a),
        juce::Colour (0xff2a1030), juce::Colour (0xffffc27a) };

    return skin == Skin::normal ? normal : nova;
}
}
