#pragma once

#include <juce_graphics/juce_graphics.h>

namespace art
{
    /** A grid of floats the size of a picture: coverage masks of shapes, and the height fields
        built from them that give painted bodies their curvature.

        A shape rasterised into a field and blurred becomes a soft rounded hump; humps added
        together make a body whose normals a shader can light per pixel.
    */
    class ShadeField final
    {
    public:
        ShadeField (int width, int height);

        /** The anti-aliased coverage (0..1) of a path, drawn through a transform. */
        static ShadeField ofPath (const juce::Path& path, int width, int height, const juce::AffineTransform& transform);

        int getWidth() const noexcept  { return width; }
        int getHeight() const noexcept { return height; }

        float at (int x, int y) const noexcept;
        float& operator() (int x, int y) noexcept { return values[(size_t) (y * width + x)]; }

        /** A copy smoothed by three box passes of the radius (close to a Gaussian). */
        ShadeField blurred (int radius) const;

        /** Adds another field scaled by a weight. */
        void add (const ShadeField& other, float weight);

        /** Multiplies every value by the other field's value (an intersection of masks). */
        void multiply (const ShadeField& other);

        /** Replaces each value v by 1 - v. */
        void invert();

        /** The slope of the field at a pixel, by central differences. */
        juce::Point<float> slope (int x, int y) const noexcept;

    private:
        int width, height;
        std::vector<float> values;
    };

    /** A direction in three dimensions: x across the picture, y down it, z out toward the viewer. */
    struct Vec3
    {
        float x, y, z;

        Vec3 normalised() const noexcept;
        float dot (const Vec3& o) const noexcept { return x * o.x + y * o.y + z * o.z; }
    };

    /** The surface normal of a height field at a pixel, seen from straight above. */
    Vec3 normalAt (const ShadeField& height, int x, int y);

    /** The view straight down reflected about a normal. */
    Vec3 reflectView (const Vec3& normal);
}
