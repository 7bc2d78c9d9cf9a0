#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "HttpMessage.h"

// The built web files of the game (sandolin.js, sandolin.wasm, the page and its parts), served
// under /play/. A request's path is resolved strictly below the root: no "." or ".." segment, no
// backslash or NUL, and no symbolic link leading out of it; a folder stands for its index.html.
// Files whose names carry a content hash (name.0123456789abcdef.ext) never change and may be
// cached for a year; the others are checked again at every use, against their entity tag (304
// while unchanged). A file's brotli (.br) or gzip (.gz) copy beside it, as the web build writes
// them, is sent instead to a browser that accepts that encoding.
class WebRoot
{
public:
    struct Reply
    {
        int status = 404;
        std::string contentType;
        std::string cacheControl;
        // "br" or "gzip" when the body is that copy of the file.
        std::string contentEncoding;
        std::string entityTag;
        // Whether the file has compressed copies, so that the reply depends on Accept-Encoding.
        bool variesByEncoding = false;
        std::string body;
    };

    explicit WebRoot(std::filesystem::path directory);

    // Empty when the root holds a page to serve; otherwise what is wrong with it, for the
    // server's start message.
    std::string problem() const;
    // relativePath is the request's path after "/play/", already percent-decoded; acceptEncoding
    // and ifNoneMatch are the request's Accept-Encoding and If-None-Match fields.
    Reply serve(std::string_view relativePath, std::string_view acceptEncoding = {},
                std::string_view ifNoneMatch = {}) const;
    // The reply as the server sends it, with its header fields.
    HttpResponse respond(const HttpRequest& request, std::string_view relativePath) const;

    // The file a path names below the root, or empty when it names none or lies outside.
    std::filesystem::path resolve(std::string_view relativePath) const;
    static std::string contentTypeOf(const std::filesystem::path& file);
    static std::string cacheControlOf(const std::filesystem::path& file);

    static constexpr const char* missingText = "The game's web files are not on this server.\n";

private:
    std::filesystem::path root;
};
