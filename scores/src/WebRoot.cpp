#include "WebRoot.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace
{
// The hash in a file's name: at least eight lower-case hexadecimal digits between two dots.
bool carriesContentHash(const std::string& name)
{
    const std::size_t last = name.rfind('.');
    if (last == std::string::npos || last == 0)
        return false;
    const std::size_t first = name.rfind('.', last - 1);
    if (first == std::string::npos)
        return false;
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
        if (!segment.empty())
            relative /= std::string(segment);
        start = end + 1;
    }
    std::error_code error;
    const std::filesystem::path canonicalRoot = std::filesystem::canonical(root, error);
    if (error)
        return {};
    std::filesystem::path file = std::filesystem::canonical(canonicalRoot / relative, error);
    if (error || !isInside(file, canonicalRoot))
        return {};
    if (std::filesystem::is_directory(file, error))
    {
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
    return carriesContentHash(file.filename().string()) ? "public, max-age=31536000, immutable" : "no-cache";
}

WebRoot::Reply WebRoot::serve(std::string_view relativePath) const
{
    Reply reply;
    reply.contentType = "text/plain; charset=utf-8";
    reply.body = missingText;
    const std::filesystem::path file = resolve(relativePath);
    if (file.empty())
        return reply;
    std::ifstream input(file, std::ios::binary);
    if (!input)
        return reply;
    reply.body.assign(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
    reply.status = 200;
    reply.contentType = contentTypeOf(file);
    reply.cacheControl = cacheControlOf(file);
    return reply;
}
