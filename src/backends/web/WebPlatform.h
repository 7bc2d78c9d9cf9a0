#pragma once

#include "backends/web/WebButtons.h"
#include "backends/web/WebClock.h"
#include "backends/web/WebDialogs.h"
#include "backends/web/WebGamepads.h"
#include "backends/web/WebHttpTransport.h"
#include "backends/web/WebKeySource.h"
#include "backends/web/WebReplayStore.h"
#include "backends/web/WebSettings.h"
#include "backends/web/WebSound.h"
#include "backends/web/WebSystemInfo.h"
#include "backends/web/WebUrlLauncher.h"
#include "backends/web/WebWindow.h"
#include "platform/GamepadKeySource.h"
#include "platform/PlatformServices.h"
#include "platform/ProgramResources.h"
#include "platform/Service.h"

// Every service of the operating system in a web page, installed for the lifetime of the object:
// the page's canvas, HTML menu bar, panel and dialogs, WebAudio with FluidSynth for sound,
// localStorage for the settings and the replays, fetch to the page's origin, new tabs for web
// pages, game controllers through the Gamepad API.
class WebPlatform
{
public:
    WebPlatform();
    ~WebPlatform();
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

private:
    PlatformServices services();

    // The sound hands the page the effects from the resources while it is built.
    ScopedService<ProgramResources> resourcesForTheSound;
    WebClock clock;
    WebKeySource keys;
    GamepadKeySource keysAndPads{keys};
    WebGamepads gamepads{keysAndPads};
    WebWindow window{clock, gamepads};
    WebButtons buttons;
    WebDialogs dialogs;
    WebMessageBoxes messageBoxes;
    WebSound sound;
    WebSettings settings;
    WebUrlLauncher urls;
    WebSystemInfo system;
    WebHttpTransport http;
    WebReplayStore replays;

    InstalledPlatform installed;
};
