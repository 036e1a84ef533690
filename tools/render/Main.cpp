/*
 * Passes the arguments, read as UTF-8 and without the program name, to runRenderTool.
 */
#include "RenderTool.h"

#include <iostream>

int main (int argc, char* argv[])
{
    juce::StringArray arguments;

    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    return runRenderTool (arguments, std::cout, std::cerr);
}
