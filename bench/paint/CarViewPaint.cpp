// The Car view: its tick in each camera with its smoke at the fullest, and what a new paint costs.
#include "PaintFixture.h"

#include "assets/SkinResources.h"
#include "editor/InterfacePreferences.h"
#include "scenes/CarPaint.h"
#include "scenes/CarScene.h"
#include "scenes/CarSprites.h"

namespace
{
    using namespace paintBench;

    constexpr int brakingTicks = 300;      // enough to fill every smoke, tyre-mark and puff ring
    constexpr int paintsBesidesTheFirst = 9;

    /** The editor in the Car view, braking hard from full speed so every smoke ring is full. */
    struct SmokingCar : OpenEditor
    {
        // The base class opens the editor before the member initialiser runs, so child() has a
        // finished editor to search. The scene is held by reference and therefore has to exist by
        // then.
        SmokingCar (Size size, int camera)
            : OpenEditor (size, { { preferenceKey::view, carView }, { preferenceKey::carCamera, camera } }),
              scene (child<CarScene>())
        {
            // With the scene's own timer stopped, it moves on only through the explicit
            // timerCallback() calls here and in carTick, so each timed pass covers one tick.
            scene.stopTimer();
            // These three values are set before the warm-up loop so that its very first tick
            // already runs under braking; nothing here lowers the speed afterwards.
            processor.getStatus().hostPlaying = true;
            processor.getStatus().speed = 1.0f;
            processor.getStatus().stopState = (int) StopState::stopping;

            for (int tick = 0; tick < brakingTicks; ++tick)
                scene.timerCallback();
        }

        CarScene& scene;
    };

    void carTick (benchmark::State& state, Size size, int camera)
    {
        SmokingCar car (size, camera);
        // Two pixels of margin are added, then the area is rounded outwards to whole pixels. It is
        // worked out once, outside the timed loop, because the window keeps its size.
        const juce::RectangleList<int> dirty (car.scene.area().expanded (2.0f).getSmallestIntegerContainer());

        for (auto _ : state)
        {
            car.scene.timerCallback();
            car.paint (dirty);
        }
    }

    void recolourTopCar (benchmark::State& state)
    {
        const auto raw = skinResources::loadImage ("car_0_png");
        int paint = 0;

        for (auto _ : state)
        {
            // Runs 1, 2, ... 9, then 9 % 9 + 1 = 1 again, so paint 0 never comes up and no two
            // passes in a row ask for the same paint.
            paint = paint % paintsBesidesTheFirst + 1;
            benchmark::DoNotOptimize (carPaint::paintTopView (raw, paint));
        }
    }

    void recolourBodies (benchmark::State& state, int camera)
    {
        CarSprites sprites;
        // Loads paint 0 before timing starts, so the first timed update, to paint 1, is already a
        // change of paint.
        sprites.update (0, camera, 0);
        int paint = 0;

        for (auto _ : state)
        {
            paint = paint % paintsBesidesTheFirst + 1;
            sprites.update (0, camera, paint);
            benchmark::ClobberMemory();
        }
    }

    [[maybe_unused]] const auto registered = registerAtEverySize ({
        { "car/tick_and_repaint_top", [] (benchmark::State& s, Size size) { carTick (s, size, 0); } },
        { "car/tick_and_repaint_chase", [] (benchmark::State& s, Size size) { carTick (s, size, 1); } },
        { "car/tick_and_repaint_side", [] (benchmark::State& s, Size size) { carTick (s, size, 2); } },
    });

    // Registered during static initialisation, as a side effect of setting the variable, and
    // without a window size, since recolouring takes none.
    [[maybe_unused]] const auto* recolourTop = benchmark::RegisterBenchmark ("car/recolour_top_car", recolourTopCar)
                                                   ->Unit (benchmark::kMillisecond);
    [[maybe_unused]] const auto* recolourChase = benchmark::RegisterBenchmark ("car/recolour_chase_bodies", [] (benchmark::State& s) { recolourBodies (s, 1); })
                                                     ->Unit (benchmark::kMillisecond);
    [[maybe_unused]] const auto* recolourSide = benchmark::RegisterBenchmark ("car/recolour_side_bodies", [] (benchmark::State& s) { recolourBodies (s, 2); })
                                                    ->Unit (benchmark::kMillisecond);
}
