// The Sound page: its controls area, as a change of any of its values repaints it.
#include "PaintFixture.h"

namespace
{
    using namespace paintBench;

    [[maybe_unused]] const auto registered = registerAtEverySize ({
        { "editor/sound_page_repaint", [] (benchmark::State& s, Size size) { controlsAreaRepaint (s, size, EditorPage::sound); } },
    });
}
