/*
 * Holds the process-wide configuration and overlays it with stored settings. Each setting is read
 * and checked by itself, so a missing or invalid one leaves its default in place without affecting
 * the others. Both parsers return nothing on bad text and never a partial result.
 */
#include "online/OnlineConfig.h"

#include "online/HexText.h"
#include "online/SettingsStore.h"

OnlineConfig& OnlineConfig::current()
{
    static OnlineConfig config;
    return config;
}

namespace
{
void loadHost(SettingsStore& store, const char* name, std::string& host)
{
    const char* stored = store.readString(name);
    // An empty stored string counts as not set, which keeps the default host.
    if (stored && *stored)
    {
        host = stored;
    }
}
}

std::optional<HostAndPort> parseHostAndPort(const std::string& text)
{
    const std::size_t colon = text.rfind(':');
    HostAndPort result;
    // The last colon divides host and port. Without a colon the position is npos, so substr takes
    // the whole text and the port stays 80.
    result.host = text.substr(0, colon);
    if (result.host.empty())
    {
        return std::nullopt;
    }
    if (colon == std::string::npos)
    {
        return result;
    }
    const std::string portText = text.substr(colon + 1);
    // At most five digits bounds the sum below at 99999, so it cannot overflow before the range
    // test.
    if (portText.empty() || portText.size() > 5)
    {
        return std::nullopt;
    }
    unsigned port = 0;
    for (char c : portText)
    {
        if (c < '0' || c > '9')
        {
            return std::nullopt;
        }
        port = port * 10 + static_cast<unsigned>(c - '0');
    }
    if (port == 0 || port > 65535)
    {
        return std::nullopt;
    }
    result.port = static_cast<std::uint16_t>(port);
    return result;
}

std::optional<ScrambleKey> parseScrambleKey(const std::string& text)
{
    ScrambleKey key{};
    // The exact length is checked first, so the pairs read below stay inside the text.
    if (text.size() != key.size() * 2)
    {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < key.size(); ++i)
    {
        const int byte = hexByteValue(text[2 * i], text[2 * i + 1]);
        if (byte < 0)
        {
            return std::nullopt;
        }
        key[i] = static_cast<std::uint8_t>(byte);
    }
    return key;
}

void loadOnlineConfig(SettingsStore& store, OnlineConfig& config)
{
    if (const char* server = store.readString("scoreServerHost"))
    {
        if (const std::optional<HostAndPort> parsed = parseHostAndPort(server))
        {
            // Host and port are replaced together: a stored host without a port also sets the port
            // to 80.
            config.scoreServerHost = parsed->host;
            config.scoreServerPort = parsed->port;
        }
    }
    loadHost(store, "makerWebHost", config.makerWebHost);
    loadHost(store, "redirectHost", config.redirectHost);
    loadHost(store, "makerDomain", config.makerDomain);
    loadHost(store, "clientWebHost", config.clientWebHost);
    if (const char* key = store.readString("scrambleKey"))
    {
        if (const std::optional<ScrambleKey> parsed = parseScrambleKey(key))
        {
            config.scrambleKey = *parsed;
        }
    }
}
