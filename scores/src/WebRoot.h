#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The built web files of the game (sandolin.js, sandolin.wasm, the page and its parts), served
// under /play/. A request's path is resolved strictly below the root: no "." or ".." segment, no
// backslash or NUL, and no symbolic link leading out of it; a folder stands for its index.html.
// Files whose names carry a content hash (name.0123456789abcdef.ext) never change and may be
// cached for a year; the others are checked again at every use.
class WebRoot
{
public:
    struct Reply
    {
        int status = 404;
        std::string contentType;
        std::string cacheControl;
        std::string body;
    };

    explicit WebRoot(std::filesystem::path directory);

    // Empty when the root holds a page to serve; otherwise what is wrong with it, for the
    // server's start message.
    std::string problem() const;
    // relativePath is the request's path after "/play/", already percent-decoded.
    Reply serve(std::string_view relativePath) const;

    // The file a path names below the root, or empty when it names none or lies outside.
    std::filesystem::path resolve(std::string_view relativePath) const;
    static std::string contentTypeOf(const std::filesystem::path& file);
    static std::string cacheControlOf(const std::filesystem::path& file);

    static constexpr const char* missingText = "The game's web files are not on this server.\n";

private:
    std::filesystem::path root;
};
