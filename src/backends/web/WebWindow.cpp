#include "backends/web/WebWindow.h"

#include <algorithm>

#include "backends/web/WebClock.h"
#include "backends/web/WebGamepads.h"
#include "backends/web/WebMenu.h"
#include "backends/web/WebPage.h"
#include "backends/web/WebText.h"

namespace
{
const void* controlToken(int id)
{
    return reinterpret_cast<const void*>(static_cast<std::intptr_t>(id));
}
}

WebWindow::WebWindow(WebClock& passClock, WebGamepads& pads) : clock(passClock), gamepads(pads) {}

WebWindow::~WebWindow() = default;

bool WebWindow::create(const Description& description, WindowEvents& windowEvents)
{
    if (events != nullptr)
        return false;
    events = &windowEvents;
    client = description.clientSize;
    webPage::createWindow(shownText(description.title), client.width, client.height);
    menuBar = std::make_unique<WebMenu>(description.menu);
    return true;
}

const void* WebWindow::handle() const
{
    return events != nullptr ? this : nullptr;
}

MenuHost* WebWindow::menu()
{
    return menuBar.get();
}

bool WebWindow::isForeground() const
{
    return events != nullptr && webPage::isForeground();
}

void WebWindow::pumpMessages()
{
    clock.passBegins();
    gamepads.poll();
    if (events == nullptr)
        return;
    int fields[4] = {};
    for (webPage::WindowEventKind kind = webPage::nextWindowEvent(fields); kind != webPage::WindowEventKind::none;
         kind = webPage::nextWindowEvent(fields))
    {
        switch (kind)
        {
        case webPage::WindowEventKind::command:
            events->commandMessage(static_cast<std::uint16_t>(fields[0]),
                                   fields[1] != 0 ? controlToken(fields[1]) : nullptr);
            break;
        case webPage::WindowEventKind::maximize:
            events->maximizeClicked();
            break;
        case webPage::WindowEventKind::deactivated:
            events->deactivated(fields[0] != 0);
            break;
        case webPage::WindowEventKind::pointerButton:
            events->pointerButton(static_cast<unsigned>(fields[0]), fields[1] != 0);
            break;
        case webPage::WindowEventKind::pointerMoved:
            events->pointerMoved(fields[0], fields[1], static_cast<unsigned>(fields[2]));
            break;
        case webPage::WindowEventKind::menuOpened:
            events->menuOpened();
            break;
        case webPage::WindowEventKind::menuClosed:
            events->menuClosed();
            break;
        case webPage::WindowEventKind::none:
            break;
        }
    }
}

void WebWindow::repaint()
{
    if (events != nullptr)
        events->paintRequested();
}

namespace
{
// A pixel's 0xAARRGGBB word as the canvas's bytes, red first, in a little-endian word; the alpha
// byte does not reach the screen.
std::uint32_t canvasBytes(std::uint32_t pixel)
{
    return 0xFF000000u | ((pixel & 0xFFu) << 16) | (pixel & 0xFF00u) | ((pixel >> 16) & 0xFFu);
}
}

// The program presents a frame twice in each pass, and passes come about twice a tick, while the
// picture changes at most once a tick: a frame the canvas already shows is not handed to the page
// again, which spares the browser a redraw. It is only read until its first difference from the
// shown one, and only what follows is converted.
void WebWindow::drawFrame(const std::uint32_t* pixels, int width, int height, int, int)
{
    if (width <= 0 || height <= 0)
        return;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::size_t same = 0;
    if (shownWidth != width || shownHeight != height || shown.size() != count)
    {
        shown.assign(count, 0);
        shownWidth = width;
        shownHeight = height;
    }
    else
    {
        // Only read while the frame is the one shown, a run of pixels at a time.
        constexpr std::size_t run = 256;
        for (; same < count; same += run)
        {
            const std::size_t end = std::min(count, same + run);
            std::uint32_t difference = 0;
            for (std::size_t i = same; i < end; ++i)
                difference |= canvasBytes(pixels[i]) ^ shown[i];
            if (difference != 0)
                break;
        }
        if (same >= count)
            return;
    }
    for (std::size_t i = same; i < count; ++i)
        shown[i] = canvasBytes(pixels[i]);
    webPage::drawFrame(reinterpret_cast<const std::uint8_t*>(shown.data()), width, height);
}

ScreenMode WebWindow::requestScreenMode(ScreenMode wanted)
{
    if (events == nullptr || wanted == mode)
        return mode;
    mode = wanted;
    webPage::setFullscreen(wanted == ScreenMode::fullScreen);
    return mode;
}
