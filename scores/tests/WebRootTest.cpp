#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "WebRoot.h"

namespace
{
namespace fs = std::filesystem;

// A root with a page, a program, a hashed file, a folder with its own page, a file outside the
// root and symbolic links leading in and out.
class WebRootFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        base = fs::temp_directory_path() / ("sandolin-webroot-" + std::to_string(getpid()));
        fs::remove_all(base);
        fs::create_directories(root / "sub");
        write(root / "index.html", "<p>page</p>");
        write(root / "sandolin.wasm", "wasm bytes");
        write(root / "js-synthesizer.0123abcd89ef.js", "synth");
        write(root / "sub" / "index.html", "sub page");
        write(base / "secret.txt", "secret");
        fs::create_symlink(base / "secret.txt", root / "leak.txt");
        fs::create_symlink(base, root / "up");
        fs::create_symlink(root / "sandolin.wasm", root / "alias.wasm");
    }
    void TearDown() override { fs::remove_all(base); }

    static void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

    fs::path base;
    fs::path root = fs::temp_directory_path() / ("sandolin-webroot-" + std::to_string(getpid())) / "play";
};
}

TEST_F(WebRootFiles, ServesFilesBelowTheRootWithTheirTypeAndCaching)
{
    const WebRoot web(root);
    EXPECT_EQ(web.problem(), "");
    struct Case
    {
        const char* path;
        const char* body;
        const char* type;
        const char* cache;
    };
    const Case cases[] = {
        {"", "<p>page</p>", "text/html; charset=utf-8", "no-cache"},
        {"index.html", "<p>page</p>", "text/html; charset=utf-8", "no-cache"},
        {"sub/", "sub page", "text/html; charset=utf-8", "no-cache"},
        {"sandolin.wasm", "wasm bytes", "application/wasm", "no-cache"},
        {"alias.wasm", "wasm bytes", "application/wasm", "no-cache"},
        {"js-synthesizer.0123abcd89ef.js", "synth", "text/javascript; charset=utf-8",
         "public, max-age=31536000, immutable"},
    };
    for (const Case& wanted : cases)
    {
        SCOPED_TRACE(wanted.path);
        const WebRoot::Reply reply = web.serve(wanted.path);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body, wanted.body);
        EXPECT_EQ(reply.contentType, wanted.type);
        EXPECT_EQ(reply.cacheControl, wanted.cache);
    }
}

TEST_F(WebRootFiles, RefusesEveryWayOutOfTheRootWithA404AndAClearText)
{
    const WebRoot web(root);
    for (const char* path : {"../secret.txt", "sub/../../secret.txt", "./index.html", "leak.txt", "up/secret.txt",
                             "sub\\..\\index.html", "missing.js", "sub/missing"})
    {
        SCOPED_TRACE(path);
        const WebRoot::Reply reply = web.serve(path);
        EXPECT_EQ(reply.status, 404);
        EXPECT_EQ(reply.body, WebRoot::missingText);
        EXPECT_EQ(reply.cacheControl, "");
    }
    EXPECT_EQ(web.serve(std::string("index.html\0x", 12)).status, 404);
}

TEST_F(WebRootFiles, AMissingOrEmptyRootIsNamedAndServesNothing)
{
    fs::create_directories(base / "empty");
    for (const fs::path& place : {base / "absent", base / "empty"})
    {
        const WebRoot web(place);
        EXPECT_NE(web.problem().find(place.string()), std::string::npos);
        EXPECT_EQ(web.serve("").status, 404);
        EXPECT_EQ(web.serve("index.html").body, WebRoot::missingText);
    }
}
