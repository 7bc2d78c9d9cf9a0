#pragma once

// How the window shows the game on a screen of so many dots per inch: the picture, the panel and
// the window's client area at the screen's factor (dots per inch / 96), scaled from their layout at
// 96 dots per inch. Positions are scaled as edges and rounded to the nearest pixel, so rectangles
// that meet at 96 dots per inch (the panel's buttons) still meet without a gap.
class DisplayScale
{
public:
    static constexpr int baseDpi = 96;

    DisplayScale() = default;
    // Screens below 96 dots per inch are shown as at 96: the game is never drawn smaller.
    explicit DisplayScale(int dpi) : dotsPerInch(dpi > baseDpi ? dpi : baseDpi) {}

    int dpi() const { return dotsPerInch; }
    bool isUnscaled() const { return dotsPerInch == baseDpi; }
    // An edge of the 96-dpi layout at this scale.
    int position(int at96) const;
    // The length of the span that begins at from (both at 96 dpi) at this scale.
    int length(int from, int at96) const { return position(from + at96) - position(from); }
    // The whole-number factor the picture is first replicated by: the factor rounded up.
    int replication() const { return (dotsPerInch + baseDpi - 1) / baseDpi; }
    // A position at this scale back in the 96-dpi layout, rounded down (a pointer position).
    int unscaled(int position) const;

    bool operator==(const DisplayScale&) const = default;

private:
    int dotsPerInch = baseDpi;
};
