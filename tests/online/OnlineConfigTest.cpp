/*
 * Checks the online configuration from its built-in defaults to the values read from a settings
 * store. loadOnlineConfig lays stored texts over an OnlineConfig and leaves a field as it was when
 * its text is unusable, so each comparison with a new OnlineConfig() shows that a default
 * survived. The table at the end pins down parseHostAndPort by itself.
 */
#include <gtest/gtest.h>

#include "backends/headless/HeadlessSettings.h"
#include "online/OnlineConfig.h"
#include "online/SettingsStore.h"
#include "platform/Service.h"

namespace
{
TEST(OnlineConfig, DefaultsStayUnderTheReservedExampleDomain)
{
    const OnlineConfig defaults;
    for (const std::string& host : {defaults.scoreServerHost, defaults.makerWebHost, defaults.redirectHost,
                                    defaults.makerDomain, defaults.clientWebHost})
    {
        // Must stop the test for a shorter name: size() - 8 is unsigned and would wrap round, and
        // substr would throw.
        ASSERT_GE(host.size(), 8u);
        EXPECT_EQ(host.substr(host.size() - 8), ".example") << host;
    }
    EXPECT_EQ(defaults.scoreServerPort, 80);
}

TEST(OnlineConfig, StoredSettingsReplaceTheDefaultsAndBadOnesAreIgnored)
{
    HeadlessSettings settings;
    ScopedService<SettingsBackend> installed{settings};
    SettingsStore store;
    ASSERT_TRUE(store.open("SOFTWARE\\brimlo\\Sandolin"));
    store.writeString("scoreServerHost", "127.0.0.1:8080");
    store.writeString("makerWebHost", "www.self-hosted.test");
    // An empty text counts as no setting, so the default redirect host is expected below.
    store.writeString("redirectHost", "");
    store.writeString("scrambleKey", "0011223344556677");

    OnlineConfig config;
    loadOnlineConfig(store, config);
    EXPECT_EQ(config.scoreServerHost, "127.0.0.1");
    EXPECT_EQ(config.scoreServerPort, 8080);
    EXPECT_EQ(config.makerWebHost, "www.self-hosted.test");
    EXPECT_EQ(config.redirectHost, OnlineConfig().redirectHost);
    EXPECT_EQ(config.scrambleKey, (ScrambleKey{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}));

    // The port is above 65535, so the host before the colon is not taken either.
    store.writeString("scoreServerHost", "host:99999");
    // Fourteen hex digits make seven bytes, one short of a key; the key is then left whole, not
    // partly overwritten.
    store.writeString("scrambleKey", "00112233445566");
    // A new object, since config already holds the values loaded above and could not show that the
    // defaults stay.
    OnlineConfig untouched;
    loadOnlineConfig(store, untouched);
    EXPECT_EQ(untouched.scoreServerHost, OnlineConfig().scoreServerHost);
    EXPECT_EQ(untouched.scrambleKey, OnlineConfig().scrambleKey);
}

TEST(OnlineConfig, HostAndPortParsing)
{
    // Without a colon the port is 80. With one, the rest must be a whole decimal number from 1 to
    // 65535: "h:8o" fails on its letter, "h:" on its missing digits, and ":80" on its empty host.
    const struct
    {
        const char* text;
        bool valid;
        const char* host;
        std::uint16_t port;
    } cases[] = {
        {"scores.test", true, "scores.test", 80},
        {"127.0.0.1:8080", true, "127.0.0.1", 8080},
        {"h:65535", true, "h", 65535},
        {"h:0", false, "", 0},
        {"h:65536", false, "", 0},
        {"h:", false, "", 0},
        {"h:8o", false, "", 0},
        {":80", false, "", 0},
        {"", false, "", 0},
    };
    for (const auto& c : cases)
    {
        const std::optional<HostAndPort> parsed = parseHostAndPort(c.text);
        ASSERT_EQ(parsed.has_value(), c.valid) << c.text;
        if (parsed)
        {
            EXPECT_EQ(parsed->host, c.host);
            EXPECT_EQ(parsed->port, c.port);
        }
    }
}
}
