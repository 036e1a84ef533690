#pragma once

/** The shortest and longest slow-down or spin-up, in beats. */
inline constexpr double shortestLengthBeats = 0.25;
inline constexpr double longestLengthBeats = 16.0;

/** Beats of a slow-down or spin-up length choice ("1/4 beat" .. "4 bars", a bar counting as
    4 beats); a negative index counts as the shortest, a large one as the longest. */
double lengthInBeats (int index);

/** Beats of a "Stay stopped" choice: -1 for "Until let go", 0 for "None", else the length. */
double stayInBeats (int index);
