/*
 * Turns socket addresses and address text into one numeric spelling through inet_pton and
 * inet_ntop, so that equal addresses compare equal as strings. limitKey expects that spelling, as
 * ofSocket and canonical give it.
 */
#include "ClientAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

namespace
{
std::string ipv6Text(const in6_addr& address)
{
    if (IN6_IS_ADDR_V4MAPPED(&address))
    {
        in_addr v4{};
        // A mapped address carries the IPv4 address in the last 4 of its 16 bytes, already in
        // network order.
        std::memcpy(&v4, address.s6_addr + 12, 4);
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &v4, text, sizeof text);
        return text;
    }
    char text[INET6_ADDRSTRLEN] = {};
    inet_ntop(AF_INET6, &address, text, sizeof text);
    return text;
}

std::string trimmed(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return {};
    const std::size_t end = text.find_last_not_of(" \t");
    return std::string(text.substr(start, end - start + 1));
}
}

std::string ClientAddress::ofSocket(const sockaddr* address)
{
    if (!address)
        return "unknown";
    if (address->sa_family == AF_INET)
    {
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
        return text;
    }
    if (address->sa_family == AF_INET6)
        return ipv6Text(reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr);
    // Other families, such as Unix domain sockets, share one name and so one limit key.
    return "local";
}

std::string ClientAddress::canonical(std::string_view text)
{
    const std::string plain(text);
    in_addr v4{};
    if (inet_pton(AF_INET, plain.c_str(), &v4) == 1)
    {
        char out[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &v4, out, sizeof out);
        return out;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, plain.c_str(), &v6) == 1)
        return ipv6Text(v6);
    return {};
}

std::string ClientAddress::limitKey(const std::string& address)
{
    in6_addr v6{};
    // IPv4 text, "local" and "unknown" have no colon and come back unchanged.
    if (address.find(':') == std::string::npos || inet_pton(AF_INET6, address.c_str(), &v6) != 1)
        return address;
    // Clearing the last 8 of the 16 bytes leaves the 64-bit network prefix, so hosts of one
    // network get the same key.
    std::memset(v6.s6_addr + 8, 0, 8);
    return ipv6Text(v6) + "/64";
}

std::string ClientAddress::forwardedClient(std::string_view forwardedFor)
{
    // Entries before the last comma may come from the client itself. "a, b" gives " b", which is
    // trimmed to "b" before it is parsed.
    const std::size_t comma = forwardedFor.rfind(',');
    return canonical(trimmed(comma == std::string_view::npos ? forwardedFor : forwardedFor.substr(comma + 1)));
}
