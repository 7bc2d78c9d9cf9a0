#pragma once

#include <cstddef>
#include <vector>

#include "platform/WindowHost.h"

// A dialog grows so that its texts show whole in every language: the template's layout stays, only
// larger. Captions on one line (push buttons, group boxes) widen the whole dialog by one factor, so
// rows of buttons stay rows and full-width controls stay full width; wrapped texts (static texts,
// multi-line edits) then grow downwards at their new width, pushing what lies below them down and
// lengthening what encloses them. A text that scrolls grows only while the dialog stays within the
// largest height; beyond it, it scrolls. Nothing ever shrinks. Units are the platform's, as long as
// the measurements agree with the rectangles.
struct FitControl
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // The text wraps within the control's width rather than standing on one line.
    bool wraps = false;
    // The control scrolls a text taller than itself.
    bool scrolls = false;
};

// What the platform measures of the texts as they are now in the dialog's controls.
class DialogTextMeasure
{
public:
    virtual ~DialogTextMeasure() = default;
    // The width a one-line text needs, with its control's own margins; 0 for none.
    virtual int captionWidth(std::size_t control) = 0;
    // The height a wrapped text needs at this width of its control, with the control's margins.
    virtual int wrappedHeight(std::size_t control, int width) = 0;
};

// Grows the controls and returns the dialog's new size (at least the old one).
WindowSize fitDialog(std::vector<FitControl>& controls, WindowSize dialog, DialogTextMeasure& measure,
                     int largestHeight);
