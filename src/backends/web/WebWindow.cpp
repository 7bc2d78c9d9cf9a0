#include "backends/web/WebWindow.h"

#include <algorithm>

#include "backends/web/WebClock.h"
#include "backends/web/WebGamepads.h"
#include "backends/web/WebMenu.h"
#include "backends/web/WebPage.h"
#include "backends/web/WebText.h"
#include "ui/MainMenu.h"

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
    menuBar = std::make_unique<WebMenu>(mainMenu());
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

// The frame's 0xAARRGGBB words become the canvas's bytes, red first; the alpha byte does not
// reach the screen. The program presents each frame twice in most ticks: a frame the canvas
// already shows is not handed to the page again, which spares the browser a redraw.
void WebWindow::drawFrame(const std::uint32_t* pixels, int width, int height, int, int)
{
    if (width <= 0 || height <= 0)
        return;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (shownWidth == width && shownHeight == height && shown.size() == count &&
        std::equal(shown.begin(), shown.end(), pixels))
        return;
    shown.assign(pixels, pixels + count);
    shownWidth = width;
    shownHeight = height;
    rgba.resize(count * 4);
    std::uint8_t* out = rgba.data();
    for (std::size_t i = 0; i < count; ++i, out += 4)
    {
        const std::uint32_t pixel = pixels[i];
        out[0] = static_cast<std::uint8_t>(pixel >> 16);
        out[1] = static_cast<std::uint8_t>(pixel >> 8);
        out[2] = static_cast<std::uint8_t>(pixel);
        out[3] = 0xFF;
    }
    webPage::drawFrame(rgba.data(), width, height);
}

ScreenMode WebWindow::requestScreenMode(ScreenMode wanted)
{
    if (events == nullptr || wanted == mode)
        return mode;
    mode = wanted;
    webPage::setFullscreen(wanted == ScreenMode::fullScreen);
    return mode;
}
