#pragma once

#include "backends/web/WebButtons.h"
#include "backends/web/WebClock.h"
#include "backends/web/WebDialogs.h"
#include "backends/web/WebGamepads.h"
#include "backends/web/WebInternetLibrary.h"
#include "backends/web/WebKeySource.h"
#include "backends/web/WebSettings.h"
#include "backends/web/WebSound.h"
#include "backends/web/WebSystemInfo.h"
#include "backends/web/WebUrlLauncher.h"
#include "backends/web/WebWindow.h"
#include "platform/ButtonHost.h"
#include "platform/DialogHost.h"
#include "platform/EffectPlayer.h"
#include "platform/GamepadKeySource.h"
#include "platform/InternetLibrary.h"
#include "platform/KeySource.h"
#include "platform/MessageBoxHost.h"
#include "platform/MidiStream.h"
#include "platform/ProgramResources.h"
#include "platform/Service.h"
#include "platform/SettingsBackend.h"
#include "platform/SystemClock.h"
#include "platform/SystemInfo.h"
#include "platform/UrlLauncher.h"
#include "platform/WindowHost.h"

// Every service of the operating system in a web page, installed for the lifetime of the object:
// the page's canvas, HTML menu bar, panel and dialogs, WebAudio with FluidSynth for sound,
// localStorage for the settings, fetch to the page's origin, new tabs for web pages, game
// controllers through the Gamepad API.
class WebPlatform
{
public:
    WebPlatform();
    ~WebPlatform();
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

private:
    ScopedService<ProgramResources> resourceService;
    WebClock clock;
    WebKeySource keys;
    GamepadKeySource keysAndPads{ keys };
    WebGamepads gamepads{ keysAndPads };
    WebWindow window{ clock, gamepads };
    WebButtons buttons;
    WebDialogs dialogs;
    WebMessageBoxes messageBoxes;
    WebSound sound;
    WebSettings settings;
    WebUrlLauncher urls;
    WebSystemInfo system;
    WebInternetLibrary internet;

    ScopedService<SystemClock> clockService{ clock };
    ScopedService<WindowHost> windowService{ window };
    ScopedService<KeySource> keyService{ keysAndPads };
    ScopedService<DialogHost> dialogService{ dialogs };
    ScopedService<MessageBoxHost> messageBoxService{ messageBoxes };
    ScopedService<ButtonHost> buttonService{ buttons };
    ScopedService<EffectPlayer> effectService{ sound };
    ScopedService<MidiStream> midiService{ sound.music() };
    ScopedService<SettingsBackend> settingsService{ settings };
    ScopedService<UrlLauncher> urlService{ urls };
    ScopedService<SystemInfo> systemService{ system };
    ScopedService<InternetLibrary> internetService{ internet };
};
