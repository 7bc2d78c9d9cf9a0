/*
 * Stores a replay as two hexadecimal digits per byte and turns that text back into bytes, with
 * maxBytes limiting both directions.
 */
#include "backends/web/WebReplayStore.h"

#include "backends/web/WebPage.h"
#include "online/HexText.h"

namespace
{
std::string itemName(const std::string& name)
{
    return "sandolin:replays/" + name;
}
}

bool WebReplayStore::save(const std::string& name, const std::string& bytes)
{
    if (bytes.size() > maxBytes)
        return false;
    std::string text;
    text.reserve(bytes.size() * 2);
    for (char byte : bytes)
        appendHexByte(text, static_cast<unsigned char>(byte));
    return webPage::storeSettings(itemName(name), text);
}

std::optional<std::string> WebReplayStore::load(const std::string& name)
{
    std::string text;
    // A text of odd length cannot be whole bytes, so it counts as no replay, like a missing or
    // oversized one.
    if (!webPage::loadSettings(itemName(name), text) || text.size() % 2 != 0 || text.size() > 2 * maxBytes)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t at = 0; at < text.size(); at += 2)
    {
        const int byte = hexByteValue(text[at], text[at + 1]);
        // One unreadable pair rejects the whole replay, so no partly decoded bytes reach the
        // caller.
        if (byte < 0)
            return std::nullopt;
        bytes.push_back(static_cast<char>(byte));
    }
    return bytes;
}
