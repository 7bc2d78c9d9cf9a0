#pragma once

#include <gtk/gtk.h>

#include <cstdint>

#include "platform/WindowHost.h"

// The frame in the window's client area: copied into an image the display shares with the
// program, drawn with nearest-neighbour filtering at a whole-number scale (the desktop's own, and
// in full screen the largest that fits beside the panel) with black around it, and pointer
// positions mapped back from client pixels to the frame's.
class DesktopFrameView
{
public:
    DesktopFrameView() = default;
    ~DesktopFrameView();
    DesktopFrameView(const DesktopFrameView&) = delete;
    DesktopFrameView& operator=(const DesktopFrameView&) = delete;

    // The client area it draws in; null once it is gone with its window.
    void attach(GtkWidget* clientArea) { client = clientArea; }
    // In full screen the frame grows to fill the client area beside the panel.
    void setFullscreen(bool on) { fullscreen = on; }
    // The right edge of the panel beside the frame, in the game window's client pixels.
    void setPanelRight(int right) { panelRight = right; }

    void copy(const std::uint32_t* pixels, int width, int height, int x, int y);
    // Asks for the client area to be drawn again: only the frame when it stayed where it was.
    void queueRepaint();
    void draw(cairo_t* cr);

    int scale() const;
    int width() const { return frameWidth; }
    int height() const { return frameHeight; }
    WindowSize realSize() const;
    // From real client pixels to the game window's.
    void pointerAt(double x, double y, int& gameX, int& gameY) const;

private:
    GtkWidget* client = nullptr;
    cairo_surface_t* frame = nullptr;
    int frameWidth = 0;
    int frameHeight = 0;
    int frameX = 0;
    int frameY = 0;
    bool fullscreen = false;
    int panelRight = 0;
    // Where the frame was drawn at the last repaint.
    int paintedX = -1;
    int paintedY = -1;
    int paintedScale = 0;
};
