#pragma once

// The dialog templates' units in pixels at 96 dpi, for a platform that lays the dialogs out itself
// (Windows converts a template's units by its own font): a unit is a quarter of the dialogs' 8-point
// font's average character width (6 pixels) across and an eighth of its height (13 pixels) down.
namespace dialogUnits
{
constexpr int pixelsAcross(int units)
{
    return units * 3 / 2;
}

constexpr int pixelsDown(int units)
{
    return units * 13 / 8;
}
}
