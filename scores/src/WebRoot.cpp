/*
 * Turns a request's path into a file below a fixed folder, and that file into an HTTP reply.
 * Control runs from respond to serve, which has resolve find the file, looks for a compressed copy
 * beside it, reads the chosen one whole and then compares its entity tag with those the browser
 * sent. The content type and the caching rule come from the file that was asked for, the tag and
 * the body from the copy that is sent. The object keeps just the root's path and looks at the disk
 * anew for each request, so a rebuilt file is picked up without a restart.
 */
#include "WebRoot.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

namespace
{
// The hash in a file's name: at least eight lower-case hexadecimal digits between two dots.
bool carriesContentHash(const std::string& name)
{
    const std::size_t last = name.rfind('.');
    // In a name like ".html" the last dot is at 0: last - 1 would wrap round, the second search
    // would find the same dot again and the hash's length would underflow.
    if (last == std::string::npos || last == 0)
        return false;
    const std::size_t first = name.rfind('.', last - 1);
    if (first == std::string::npos)
        return false;
    // In "sandolin.0123456789abcdef.js" the dots are at 8 and 25, so the hash is the 16 characters
    // from 9 on.
    const std::string_view hash(name.data() + first + 1, last - first - 1);
    if (hash.size() < 8)
        return false;
    for (char c : hash)
    {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

std::string lowerCase(std::string_view text)
{
    std::string lower(text);
    // std::tolower is undefined for negative values, so each byte passes through unsigned char
    // first.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The comma-separated items of a header field, without the spaces around them.
std::vector<std::string_view> listItems(std::string_view field)
{
    // The items are views into the field's own characters and last no longer than those.
    std::vector<std::string_view> items;
    while (!field.empty())
    {
        const std::size_t comma = field.find(',');
        const std::string_view item = trimmed(field.substr(0, comma));
        if (!item.empty())
            items.push_back(item);
        if (comma == std::string_view::npos)
            break;
        field.remove_prefix(comma + 1);
    }
    return items;
}

// Whether Accept-Encoding accepts the coding: named (or "*") with a quality above zero.
bool accepts(std::string_view acceptEncoding, std::string_view coding)
{
    bool accepted = false;
    for (std::string_view item : listItems(acceptEncoding))
    {
        const std::size_t semicolon = item.find(';');
        const std::string name = lowerCase(trimmed(item.substr(0, semicolon)));
        bool zero = false;
        if (semicolon != std::string_view::npos)
        {
            const std::string parameter = lowerCase(trimmed(item.substr(semicolon + 1)));
            if (parameter.rfind("q=", 0) == 0)
            {
                const std::string_view value = std::string_view(parameter).substr(2);
                // A value of nothing but zeros and dots is a refusal: "q=0.000" is zero, "q=0.5"
                // is not because of its 5.
                zero = !value.empty() && value.find_first_not_of("0.") == std::string_view::npos;
            }
        }
        // The coding's own entry decides at once while "*" is just remembered, so their order does
        // not matter: "*;q=0, gzip" and "gzip, *;q=0" both accept gzip and refuse br.
        if (name == coding)
            return !zero;
        if (name == "*")
            accepted = !zero;
    }
    return accepted;
}

// Whether If-None-Match names the tag (weakly compared, as a GET's validation is) or is "*".
bool matchesTag(std::string_view ifNoneMatch, const std::string& tag)
{
    for (std::string_view item : listItems(ifNoneMatch))
    {
        if (item == "*")
            return true;
        if (item.substr(0, 2) == "W/")
            item.remove_prefix(2);
        if (item == tag)
            return true;
    }
    return false;
}

// The file's entity tag: its modification time and length, and which copy of it is sent.
std::string entityTagOf(const std::filesystem::path& file, std::size_t length, const std::string& encoding)
{
    std::error_code error;
    const auto modified = std::filesystem::last_write_time(file, error);
    // When the time cannot be read it counts as 0, and the tag rests on the length and the
    // encoding alone.
    const long long stamp =
        error ? 0 : std::chrono::duration_cast<std::chrono::microseconds>(modified.time_since_epoch()).count();
    // The longest tag fits: two numbers of up to 16 hexadecimal digits, two dashes, "gzip" and the
    // quotes make 40 characters. A brotli copy of 4096 bytes has a tag ending in -1000-br before
    // the closing quote.
    char tag[64];
    std::snprintf(tag, sizeof tag, "\"%llx-%zx%s%s\"", static_cast<unsigned long long>(stamp), length,
                  encoding.empty() ? "" : "-", encoding.c_str());
    return tag;
}

bool readWhole(const std::filesystem::path& file, std::string& body)
{
    std::ifstream input(file, std::ios::binary);
    if (!input)
        return false;
    body.assign(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
    return !input.bad();
}

// Compares whole path components, so /srv/web2 is not inside /srv/web although the text begins
// alike. Both paths must be canonical: the comparison itself would not notice a ".." or a symbolic
// link further down.
bool isInside(const std::filesystem::path& file, const std::filesystem::path& root)
{
    auto fileIt = file.begin();
    for (auto rootIt = root.begin(); rootIt != root.end(); ++rootIt, ++fileIt)
    {
        if (rootIt->empty())
            continue;
        if (fileIt == file.end() || *fileIt != *rootIt)
            return false;
    }
    return true;
}
}

WebRoot::WebRoot(std::filesystem::path directory) : root(std::move(directory)) {}

std::string WebRoot::problem() const
{
    std::error_code error;
    if (!std::filesystem::is_directory(root, error))
        return "the web root " + root.string() + " is missing";
    if (!std::filesystem::is_regular_file(root / "index.html", error))
        return "the web root " + root.string() + " holds no index.html";
    return {};
}

std::filesystem::path WebRoot::resolve(std::string_view relativePath) const
{
    std::filesystem::path relative;
    std::size_t start = 0;
    while (start <= relativePath.size())
    {
        std::size_t end = relativePath.find('/', start);
        if (end == std::string_view::npos)
            end = relativePath.size();
        const std::string_view segment = relativePath.substr(start, end - start);
        if (segment == "." || segment == ".." || segment.find('\\') != std::string_view::npos ||
            segment.find('\0') != std::string_view::npos)
            return {};
        // Skipping empty segments also keeps the path relative: appending an absolute path to the
        // root would replace the root. "a//b/" becomes a/b, and an empty path stays the root
        // itself.
        if (!segment.empty())
            relative /= std::string(segment);
        start = end + 1;
    }
    std::error_code error;
    const std::filesystem::path canonicalRoot = std::filesystem::canonical(root, error);
    if (error)
        return {};
    // canonical fails for a path that does not exist, so a missing file ends here.
    std::filesystem::path file = std::filesystem::canonical(canonicalRoot / relative, error);
    if (error || !isInside(file, canonicalRoot))
        return {};
    if (std::filesystem::is_directory(file, error))
    {
        // The index.html may itself be a link, so it is resolved and tested again.
        file = std::filesystem::canonical(file / "index.html", error);
        if (error || !isInside(file, canonicalRoot))
            return {};
    }
    if (!std::filesystem::is_regular_file(file, error))
        return {};
    return file;
}

std::string WebRoot::contentTypeOf(const std::filesystem::path& file)
{
    const std::string extension = file.extension().string();
    if (extension == ".html")
        return "text/html; charset=utf-8";
    if (extension == ".js")
        return "text/javascript; charset=utf-8";
    if (extension == ".css")
        return "text/css; charset=utf-8";
    if (extension == ".wasm")
        return "application/wasm";
    if (extension == ".sf2")
        return "audio/x-soundfont";
    if (extension == ".png")
        return "image/png";
    if (extension == ".ico")
        return "image/vnd.microsoft.icon";
    if (extension == ".txt")
        return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

std::string WebRoot::cacheControlOf(const std::filesystem::path& file)
{
    // 31536000 seconds are 365 days. "no-cache" still lets the browser keep the file, but makes it
    // ask before using it again.
    return carriesContentHash(file.filename().string()) ? "public, max-age=31536000, immutable" : "no-cache";
}

WebRoot::Reply WebRoot::serve(std::string_view relativePath, std::string_view acceptEncoding,
                              std::string_view ifNoneMatch) const
{
    Reply reply;
    // The reply starts as the 404 and stays one until the file has been read.
    reply.contentType = "text/plain; charset=utf-8";
    reply.body = missingText;
    const std::filesystem::path file = resolve(relativePath);
    if (file.empty())
        return reply;
    // The copies beside the file, in the order they are preferred, where they are inside the root.
    std::filesystem::path sent = file;
    std::error_code error;
    const std::filesystem::path canonicalRoot = std::filesystem::canonical(root, error);
    // This list's order decides, not the browser's qualities: "gzip, br;q=0.1" still gets brotli.
    for (const auto& [coding, suffix] : {std::pair{"br", ".br"}, std::pair{"gzip", ".gz"}})
    {
        const std::filesystem::path copy = std::filesystem::canonical(file.string() + suffix, error);
        if (error || !isInside(copy, canonicalRoot) || !std::filesystem::is_regular_file(copy, error))
            continue;
        // Set even when this browser accepts no copy, since a cache in between must know that
        // another browser would get different bytes.
        reply.variesByEncoding = true;
        if (reply.contentEncoding.empty() && accepts(acceptEncoding, coding))
        {
            reply.contentEncoding = coding;
            sent = copy;
        }
    }
    std::string body;
    if (!readWhole(sent, body))
        return reply;
    reply.status = 200;
    // The copy's own name ends in .br or .gz and would give the general type.
    reply.contentType = contentTypeOf(file);
    reply.cacheControl = cacheControlOf(file);
    reply.entityTag = entityTagOf(sent, body.size(), reply.contentEncoding);
    if (matchesTag(ifNoneMatch, reply.entityTag))
    {
        reply.status = 304;
        // The text for a missing file was put there at the start, and a 304 carries no body.
        reply.body.clear();
        return reply;
    }
    reply.body = std::move(body);
    return reply;
}

HttpResponse WebRoot::respond(const HttpRequest& request, std::string_view relativePath) const
{
    const Reply file = serve(relativePath, request.header("Accept-Encoding"), request.header("If-None-Match"));
    HttpResponse response;
    response.status = file.status;
    response.headers.add("Content-Type", file.contentType);
    if (!file.cacheControl.empty())
        response.headers.add("Cache-Control", file.cacheControl);
    if (!file.entityTag.empty())
        response.headers.add("ETag", file.entityTag);
    if (!file.contentEncoding.empty())
        response.headers.add("Content-Encoding", file.contentEncoding);
    if (file.variesByEncoding)
        response.headers.add("Vary", "Accept-Encoding");
    response.body = file.body;
    return response;
}
