#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "backends/headless/HeadlessSettings.h"
#include "backends/headless/HeadlessSystemInfo.h"
#include "backends/headless/HeadlessUrlLauncher.h"
#include "backends/linux/CurlHttpTransport.h"
#include "online/MachineIdentity.h"
#include "online/OnlineConfig.h"
#include "platform/Service.h"

// The online functions on a fresh machine: settings in memory, a fixed system description and
// calendar clock, recorded browser launches, and libcurl with time-outs short enough for tests.
// The score server is whatever the test points it at on 127.0.0.1.
class OnlineFixture : public ::testing::Test
{
protected:
    explicit OnlineFixture(std::string programFile = {}) : system(std::move(programFile))
    {
        computerId() = {};
        // The test's own server must be reached directly, whatever proxy the machine names.
        setenv("no_proxy", "127.0.0.1", 1);
        OnlineConfig::current().httpTimeouts = {1000, 1500};
    }
    ~OnlineFixture() override
    {
        OnlineConfig::current() = savedConfig;
        computerId() = {};
    }

    void useScoreServer(std::uint16_t port)
    {
        OnlineConfig::current().scoreServerHost = "127.0.0.1";
        OnlineConfig::current().scoreServerPort = port;
    }

    OnlineConfig savedConfig = OnlineConfig::current();
    HeadlessSettings settings;
    HeadlessSystemInfo system;
    HeadlessUrlLauncher browser;
    CurlHttpTransport curl;
    ScopedService<SettingsBackend> installedSettings{settings};
    ScopedService<SystemInfo> installedSystem{system};
    ScopedService<UrlLauncher> installedBrowser{browser};
    ScopedService<HttpTransport> installedCurl{curl};
};
