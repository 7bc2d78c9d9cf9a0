#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Header fields in the order they came or will be sent; names compare without regard to case.
class HttpHeaders
{
public:
    void add(std::string name, std::string value) { fields.emplace_back(std::move(name), std::move(value)); }
    // The first field of that name, or nothing.
    const std::string* find(std::string_view name) const;
    std::string value(std::string_view name) const;
    bool has(std::string_view name) const { return find(name) != nullptr; }
    std::size_t size() const { return fields.size(); }
    const std::vector<std::pair<std::string, std::string>>& all() const { return fields; }

private:
    std::vector<std::pair<std::string, std::string>> fields;
};

// One request as the routes see it: complete, with its whole body (at most the server's limit).
struct HttpRequest
{
    std::string method;
    std::string target; // as sent: path and query, still escaped
    std::string path;   // the target's path, percent-escapes decoded
    HttpHeaders headers;
    std::string body;
    // The client's address: the peer's, or the one a trusted proxy forwarded.
    std::string clientAddress;
    // Whether the client reached a trusted proxy over HTTPS.
    bool overHttps = false;

    std::string header(std::string_view name) const { return headers.value(name); }
};

struct HttpResponse
{
    int status = 200;
    HttpHeaders headers;
    std::string body;
};
