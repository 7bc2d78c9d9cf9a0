#include "platform/DialogFit.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace
{
int scaled(int position, double factor)
{
    return static_cast<int>(std::lround(position * factor));
}

// Every control and the dialog wider by one factor: the largest a one-line caption asks for.
double widening(std::vector<FitControl>& controls, DialogTextMeasure& measure)
{
    double factor = 1.0;
    for (std::size_t i = 0; i < controls.size(); ++i)
    {
        if (controls[i].wraps || controls[i].width <= 0)
            continue;
        const int needed = measure.captionWidth(i);
        factor = std::max(factor, static_cast<double>(needed) / controls[i].width);
    }
    if (factor > 1.0)
    {
        for (FitControl& control : controls)
        {
            const int right = scaled(control.x + control.width, factor);
            control.x = scaled(control.x, factor);
            control.width = right - control.x;
        }
    }
    return factor;
}

// The control at index grows by extra: what begins in its lower half or below moves down, what
// encloses it grows with it.
void growDown(std::vector<FitControl>& controls, std::size_t grown, int extra)
{
    const FitControl before = controls[grown];
    for (std::size_t i = 0; i < controls.size(); ++i)
    {
        FitControl& control = controls[i];
        const bool encloses = control.y <= before.y && control.y + control.height >= before.y + before.height;
        if (i != grown && control.y >= before.y + before.height / 2)
            control.y += extra;
        else if (i == grown || encloses)
            control.height += extra;
    }
}
}

WindowSize fitDialog(std::vector<FitControl>& controls, WindowSize dialog, DialogTextMeasure& measure,
                     int largestHeight)
{
    const double factor = widening(controls, measure);
    WindowSize fitted{scaled(dialog.width, factor), dialog.height};

    // Top to bottom, so that a text pushed down is measured where it ends up.
    std::vector<std::size_t> order(controls.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return controls[a].y < controls[b].y; });
    for (std::size_t index : order)
    {
        const FitControl& control = controls[index];
        if (!control.wraps)
            continue;
        int extra = measure.wrappedHeight(index, control.width) - control.height;
        if (control.scrolls)
            extra = std::min(extra, largestHeight - fitted.height);
        if (extra <= 0)
            continue;
        growDown(controls, index, extra);
        fitted.height += extra;
    }
    return fitted;
}
