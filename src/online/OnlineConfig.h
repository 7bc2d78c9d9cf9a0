#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/HttpTimeouts.h"

class SettingsStore;

using ScrambleKey = std::array<std::uint8_t, 8>;

// The outside parties the program talks to and the key it shares with the score server.
// The defaults lie under the reserved ".example" domain, so that an unconfigured build never
// reaches a third party; the values stored in the settings key replace them (self-hosting, tests).
struct OnlineConfig
{
    std::string scoreServerHost = "scores.brimlo.example";
    std::uint16_t scoreServerPort = 80;
    std::string makerWebHost = "www.brimlo.example";
    std::string redirectHost = "go.brimlo.example";
    std::string makerDomain = "brimlo.example";
    std::string clientWebHost = "www.solvanta.example";
    ScrambleKey scrambleKey = {0x5B, 0xC2, 0x17, 0x8E, 0x39, 0xA4, 0x6D, 0xF0};
    // Not a setting: the same on every platform; tests shorten them.
    HttpTimeouts httpTimeouts;

    // The configuration of this run: one per process, read once at start-up from the settings,
    // like the hosts it names.
    static OnlineConfig& current();
};

// Replaces the defaults by the settings "scoreServerHost" (a host, or host:port),
// "makerWebHost", "redirectHost", "makerDomain", "clientWebHost" and "scrambleKey" (16
// hexadecimal digits) where they are stored and valid; invalid values are ignored.
void loadOnlineConfig(SettingsStore& store, OnlineConfig& config);

struct HostAndPort
{
    std::string host;
    std::uint16_t port = 80;
};

// "host" or "host:port" with a port of 1 to 65535; nothing for an empty host or a bad port.
std::optional<HostAndPort> parseHostAndPort(const std::string& text);
// Sixteen hexadecimal digits, either case.
std::optional<ScrambleKey> parseScrambleKey(const std::string& text);
