#pragma once

#include <string>
#include <string_view>

struct sockaddr;

// Client addresses as the server keeps and limits them.
namespace ClientAddress
{
// The numeric text of a socket address; an IPv4-mapped IPv6 address as plain IPv4.
std::string ofSocket(const sockaddr* address);
// The address in its canonical numeric form (IPv4-mapped as IPv4), or empty when the text is
// no IP address.
std::string canonical(std::string_view text);
// The key under which the per-address limits count: an IPv4 address itself, the /64 network of
// an IPv6 address (one subscriber's usual share), so that hopping within it gains nothing.
std::string limitKey(const std::string& address);
// The client that a trusted proxy names as the last entry of X-Forwarded-For, or empty when that
// entry is no IP address.
std::string forwardedClient(std::string_view forwardedFor);
}
