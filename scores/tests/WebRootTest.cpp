/*
 * Checks how WebRoot turns a request path into a reply, using a real folder tree, since symbolic
 * links and changed files are part of what is tested. SetUp() builds the tree anew for every test,
 * and serve() is called directly, with no HTTP server between. The tests cover content type and
 * caching, paths that lead out of the root, a missing start page, and the choice of a compressed
 * copy with its entity tag.
 */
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
        // The process id keeps test programs running side by side apart; a folder left by an
        // earlier process with the same id is cleared first.
        base = fs::temp_directory_path() / ("sandolin-webroot-" + std::to_string(getpid()));
        fs::remove_all(base);
        // Creates base and root on the way, so the files and links below have a place to go.
        fs::create_directories(root / "sub");
        write(root / "index.html", "<p>page</p>");
        write(root / "sandolin.wasm", "wasm bytes");
        write(root / "js-synthesizer.0123abcd89ef.js", "synth");
        write(root / "sub" / "index.html", "sub page");
        write(base / "secret.txt", "secret");
        // Two ways out, a link to a file and a link to the folder above, and then one link that
        // stays inside and must work.
        fs::create_symlink(base / "secret.txt", root / "leak.txt");
        fs::create_symlink(base, root / "up");
        fs::create_symlink(root / "sandolin.wasm", root / "alias.wasm");
    }
    void TearDown() override { fs::remove_all(base); }

    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next step looks at it.
    static void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

    fs::path base;
    // Initialised before SetUp() gives base its value, so it spells out the same folder again; the
    // two expressions must stay alike.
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
    // An empty path or one ending in a slash gets the index.html of its folder. The file with a
    // hash in its name may be cached for a year, 365 * 86400 = 31536000 seconds; the others must
    // be checked again before reuse.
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
    // "./index.html" and the path with backslashes name a page inside the root and are refused for
    // their form alone. The last two do not exist and get the same reply, so an answer does not
    // reveal what lies outside.
    for (const char* path : {"../secret.txt", "sub/../../secret.txt", "./index.html", "leak.txt", "up/secret.txt",
                             "sub\\..\\index.html", "missing.js", "sub/missing"})
    {
        SCOPED_TRACE(path);
        const WebRoot::Reply reply = web.serve(path);
        EXPECT_EQ(reply.status, 404);
        EXPECT_EQ(reply.body, WebRoot::missingText);
        EXPECT_EQ(reply.cacheControl, "");
    }
    // The length 12 keeps the NUL and the x behind it; as a plain C string the path would end at
    // "index.html" and be served.
    EXPECT_EQ(web.serve(std::string("index.html\0x", 12)).status, 404);
}

TEST_F(WebRootFiles, AMissingOrEmptyRootIsNamedAndServesNothing)
{
    fs::create_directories(base / "empty");
    // A folder without index.html is reported as a problem just like one that does not exist.
    for (const fs::path& place : {base / "absent", base / "empty"})
    {
        const WebRoot web(place);
        EXPECT_NE(web.problem().find(place.string()), std::string::npos);
        EXPECT_EQ(web.serve("").status, 404);
        EXPECT_EQ(web.serve("index.html").body, WebRoot::missingText);
    }
}

TEST_F(WebRootFiles, SendsTheCompressedCopyTheBrowserAcceptsWithATagThatAnswers304)
{
    write(root / "sandolin.wasm.gz", "gzip bytes");
    write(root / "sandolin.wasm.br", "brotli bytes");
    write(root / "index.html.gz", "gzip page");
    const WebRoot web(root);
    struct Case
    {
        const char* path;
        const char* acceptEncoding;
        const char* body;
        const char* encoding;
        bool varies;
    };
    // Brotli wins over gzip when both are accepted, "*" accepts both, q=0 forbids a coding, and
    // names ignore case. The reply varies as soon as a compressed copy exists, even when the plain
    // one is sent, so that a cache does not hand it to the wrong browser; the script has no copy
    // and does not vary.
    const Case cases[] = {
        {"sandolin.wasm", "", "wasm bytes", "", true},
        {"sandolin.wasm", "gzip, deflate, br, zstd", "brotli bytes", "br", true},
        {"sandolin.wasm", "gzip", "gzip bytes", "gzip", true},
        {"sandolin.wasm", "GZIP;q=0.5", "gzip bytes", "gzip", true},
        {"sandolin.wasm", "br;q=0, gzip;q=0", "wasm bytes", "", true},
        {"sandolin.wasm", "*", "brotli bytes", "br", true},
        {"sandolin.wasm", "*;q=0, identity", "wasm bytes", "", true},
        {"", "br, gzip", "gzip page", "gzip", true},
        {"js-synthesizer.0123abcd89ef.js", "br, gzip", "synth", "", false},
    };
    for (const Case& wanted : cases)
    {
        SCOPED_TRACE(std::string(wanted.path) + " / " + wanted.acceptEncoding);
        const WebRoot::Reply reply = web.serve(wanted.path, wanted.acceptEncoding);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body, wanted.body);
        EXPECT_EQ(reply.contentEncoding, wanted.encoding);
        EXPECT_EQ(reply.variesByEncoding, wanted.varies);
        // The type is that of the file asked for, not of its .gz or .br copy; the empty path
        // stands for index.html.
        EXPECT_EQ(reply.contentType, WebRoot::contentTypeOf(wanted.path[0] ? wanted.path : "index.html"));
        ASSERT_FALSE(reply.entityTag.empty());

        // The same copy, asked for again with its tag, is not sent again; another copy's tag or
        // a changed file's does not match.
        for (const std::string& tags : {reply.entityTag, "\"other\", W/" + reply.entityTag, std::string("*")})
        {
            const WebRoot::Reply again = web.serve(wanted.path, wanted.acceptEncoding, tags);
            EXPECT_EQ(again.status, 304) << tags;
            EXPECT_EQ(again.body, "");
            EXPECT_EQ(again.entityTag, reply.entityTag);
        }
        EXPECT_EQ(web.serve(wanted.path, wanted.acceptEncoding, "\"other\"").status, 200);
    }
    // Copies of one file need different tags, or a browser could be told to keep bytes in a coding
    // it did not ask for.
    EXPECT_NE(web.serve("sandolin.wasm", "br").entityTag, web.serve("sandolin.wasm", "gzip").entityTag);
    EXPECT_NE(web.serve("sandolin.wasm", "br").entityTag, web.serve("sandolin.wasm").entityTag);
    const std::string before = web.serve("index.html").entityTag;
    // The same WebRoot must notice the change, so a tag cannot be remembered from an earlier call.
    write(root / "index.html", "<p>a changed page</p>");
    EXPECT_NE(web.serve("index.html").entityTag, before);
    EXPECT_EQ(web.serve("index.html", "", before).status, 200);
}

TEST_F(WebRootFiles, ACompressedCopyLeadingOutOfTheRootIsNotSent)
{
    // The plain file lies inside the root, so it is sent instead of a 404; just the copy behind
    // the link is passed over.
    write(base / "secret.gz", "secret");
    fs::create_symlink(base / "secret.gz", root / "sandolin.wasm.gz");
    const WebRoot::Reply reply = WebRoot(root).serve("sandolin.wasm", "gzip");
    EXPECT_EQ(reply.body, "wasm bytes");
    EXPECT_EQ(reply.contentEncoding, "");
}
