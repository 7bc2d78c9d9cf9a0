#include "backends/linux/desktop/DesktopFrameView.h"

#include <algorithm>
#include <cstring>

DesktopFrameView::~DesktopFrameView()
{
    if (frame != nullptr)
        cairo_surface_destroy(frame);
}

void DesktopFrameView::copy(const std::uint32_t* pixels, int width, int height, int x, int y)
{
    if (width <= 0 || height <= 0)
        return;
    // An image the X server shares with the program where it can (shared memory), so that
    // showing the frame does not push it through the connection. 0xAARRGGBB words are cairo's
    // native RGB24 layout; the alpha byte is ignored.
    if (frame == nullptr || frameWidth != width || frameHeight != height)
    {
        if (frame != nullptr)
            cairo_surface_destroy(frame);
        GdkWindow* target = client != nullptr ? gtk_widget_get_window(client) : nullptr;
        frame = target != nullptr
                    ? gdk_window_create_similar_image_surface(target, CAIRO_FORMAT_RGB24, width, height, 1)
                    : cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        frameWidth = width;
        frameHeight = height;
    }
    cairo_surface_flush(frame);
    unsigned char* rows = cairo_image_surface_get_data(frame);
    if (rows == nullptr)
        return;
    const int stride = cairo_image_surface_get_stride(frame);
    for (int row = 0; row < height; ++row)
        std::memcpy(rows + static_cast<std::ptrdiff_t>(row) * stride, pixels + static_cast<std::ptrdiff_t>(row) * width,
                    static_cast<std::size_t>(width) * 4);
    cairo_surface_mark_dirty(frame);
    frameX = x;
    frameY = y;
}

// Only the frame changes from pass to pass; the panel is drawn when it changes itself. When the
// frame moved, the whole client area is drawn again for the black around it.
void DesktopFrameView::queueRepaint()
{
    if (client == nullptr)
        return;
    const int shownScale = scale();
    if (frameX == paintedX && frameY == paintedY && shownScale == paintedScale)
        gtk_widget_queue_draw_area(client, frameX, frameY, frameWidth * shownScale, frameHeight * shownScale);
    else
        gtk_widget_queue_draw(client);
    paintedX = frameX;
    paintedY = frameY;
    paintedScale = shownScale;
}

void DesktopFrameView::draw(cairo_t* cr)
{
    if (client == nullptr)
        return;
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_rectangle(cr, 0, 0, gtk_widget_get_allocated_width(client), gtk_widget_get_allocated_height(client));
    cairo_fill(cr);
    if (frame == nullptr)
        return;
    const int shownScale = scale();
    cairo_save(cr);
    cairo_translate(cr, frameX, frameY);
    cairo_scale(cr, shownScale, shownScale);
    cairo_set_source_surface(cr, frame, 0, 0);
    // Sharp pixels at every scale, the desktop's own included.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, 0, 0, frameWidth, frameHeight);
    cairo_fill(cr);
    cairo_restore(cr);
}

WindowSize DesktopFrameView::realSize() const
{
    if (client == nullptr)
        return {};
    GtkAllocation allocation;
    gtk_widget_get_allocation(client, &allocation);
    return {allocation.width, allocation.height};
}

int DesktopFrameView::scale() const
{
    if (frameWidth == 0 || frameHeight == 0 || !fullscreen)
        return 1;
    const WindowSize real = realSize();
    const int across = (real.width - std::max(0, panelRight - frameWidth)) / frameWidth;
    const int down = real.height / frameHeight;
    return std::max(1, std::min(across, down));
}

void DesktopFrameView::pointerAt(double x, double y, int& gameX, int& gameY) const
{
    const int shownScale = scale();
    gameX = frameX + static_cast<int>((x - frameX) / shownScale);
    gameY = frameY + static_cast<int>((y - frameY) / shownScale);
}
