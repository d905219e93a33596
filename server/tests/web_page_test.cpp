// The browser build at /play/: the page, its files by plain name, packed copies for browsers
// that take Brotli or gzip, tags for what a browser holds, the page's online settings, and
// nothing outside the folder.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <nlohmann/json.hpp>

#include "test_server.h"

namespace brenvik::server::testing {
namespace {

// Binary mode keeps the bytes as given, and the temporary stream closes the file before the next
// request can ask for it.
void Write(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

TEST(WebPage, ServesThePageItsFilesAndPackedCopiesOnlyFromItsFolder) {
    // The web folder lies inside this one, next to secret.txt. The ".." paths below therefore
    // point at a file that exists, and a 404 means the server refused it, not that nothing was
    // there.
    TempDir outside;
    const std::filesystem::path web = outside.path / "build-web";
    std::filesystem::create_directories(web);
    Write(web / "brenvik.html", "<!doctype html>page");
    Write(web / "brenvik.wasm", "plain wasm");
    // This is not real gzip data. Its text differs from the plain file's, so the body shows which
    // of the two was sent.
    Write(web / "brenvik.wasm.gz", "packed wasm");
    Write(outside.path / "secret.txt", "not for the web");
    TestServer server(Backend::Sqlite, [&](ServerSettings& s) { s.webDir = web; });
    auto client = server.Client();
    // The client would otherwise try to unpack the body marked as gzip, which is only plain text
    // here.
    client.set_decompress(false);

    auto page = client.Get("/play/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(page->body.find("page"), std::string::npos);
    // The client does not follow redirects by default, so the 302 itself can be checked. Without
    // the final slash a browser would look for the page's files at the root instead of under
    // /play/.
    auto bare = client.Get("/play");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->status, 302);
    EXPECT_EQ(bare->get_header_value("Location"), "/play/");

    // The client settings with URLs relative to the page, even beside a file of that name.
    Write(web / "online.json", R"({"api": "http://elsewhere/api/"})");
    auto online = client.Get("/play/online.json");
    ASSERT_TRUE(online);
    EXPECT_EQ(online->status, 200);
    EXPECT_EQ(online->get_header_value("Content-Type"), "application/json");
    auto settings = nlohmann::json::parse(online->body);
    // Relative to a page at /play/, "../api/" leads to /api/ on whatever host and port served the
    // page.
    EXPECT_EQ(settings["api"], "../api/");
    EXPECT_EQ(settings["connectivityTestUrl"], "../connectivity");
    // These keys were generated for this server's fresh settings, so the answer has to be built
    // from the running settings.
    EXPECT_EQ(settings["ivKey"], server.settings().ivKey);
    EXPECT_EQ(settings["pwdKey"], server.settings().pwdKey);

    auto packed = client.Get("/play/brenvik.wasm", {{"Accept-Encoding", "gzip, deflate"}});
    ASSERT_TRUE(packed);
    // The type still follows the name that was asked for, not the .gz file that was sent.
    EXPECT_EQ(packed->get_header_value("Content-Type"), "application/wasm");
    EXPECT_EQ(packed->get_header_value("Content-Encoding"), "gzip");
    EXPECT_EQ(packed->body, "packed wasm");
    auto plain = client.Get("/play/brenvik.wasm", {{"Accept-Encoding", "identity"}});
    ASSERT_TRUE(plain);
    // A browser would try to unpack plain bytes that carry this header, so it must be absent.
    EXPECT_FALSE(plain->has_header("Content-Encoding"));
    EXPECT_EQ(plain->body, "plain wasm");

    // Besides a missing name, these write the parent folder plainly, with encoded dots (%2e) and
    // with an encoded slash (%2f), since a path can be decoded after it was checked. The last one
    // asks for the parent folder itself.
    for (const char* path : {"/play/missing.js", "/play/../secret.txt", "/play/%2e%2e/secret.txt",
                             "/play/..%2fsecret.txt", "/play/.."}) {
        auto r = client.Get(path);
        ASSERT_TRUE(r) << path;
        EXPECT_EQ(r->status, 404) << path;
        // The status alone would not show that the file's text stayed out of the error page.
        EXPECT_EQ(r->body.find("not for the web"), std::string::npos) << path;
    }
}

// Only the page's own kinds of file, never through a symbolic link: a build folder also holds
// logs and caches, and a link may lead anywhere.
TEST(WebPage, ServesOnlyListedKindsOfPlainFiles) {
    TempDir outside;
    const std::filesystem::path web = outside.path / "build-web";
    std::filesystem::create_directories(web);
    Write(web / "brenvik.html", "page");
    Write(web / "brenvik.js", "script");
    Write(web / "brenvik.js.br", "script in brotli");
    Write(web / "brenvik.js.gz", "script in gzip");
    Write(web / "configure.log", "build log");
    Write(web / "CMakeCache.txt", "cache");
    Write(outside.path / "secret.js", "not for the web");
    std::filesystem::create_symlink(outside.path / "secret.js", web / "linked.js");
    std::filesystem::create_symlink(outside.path / "secret.js", web / "brenvik.data.gz");
    Write(web / "brenvik.data", "data");
    TestServer server(Backend::Sqlite, [&](ServerSettings& s) { s.webDir = web; });
    auto client = server.Client();
    client.set_decompress(false);

    struct Case {
        const char* path;
        const char* acceptEncoding;
        int status;
        const char* body;
    };
    const Case cases[] = {
        {"/play/brenvik.js", "gzip, br", 200, "script in brotli"},
        {"/play/brenvik.js", "gzip", 200, "script in gzip"},
        {"/play/brenvik.js", "br;q=0, gzip;q=0", 200, "script"},
        {"/play/brenvik.data", "gzip", 200, "data"},  // the packed copy is a link: left out
        {"/play/configure.log", "", 404, nullptr},
        {"/play/CMakeCache.txt", "", 404, nullptr},
        {"/play/linked.js", "", 404, nullptr},
        {"/play/brenvik.js.gz", "", 404, nullptr},
    };
    for (const Case& c : cases) {
        auto r = client.Get(c.path, {{"Accept-Encoding", c.acceptEncoding}});
        ASSERT_TRUE(r) << c.path;
        EXPECT_EQ(r->status, c.status) << c.path << " " << c.acceptEncoding;
        if (c.body) {
            EXPECT_EQ(r->body, c.body) << c.path << " " << c.acceptEncoding;
        }
        EXPECT_EQ(r->body.find("not for the web"), std::string::npos) << c.path;
    }
}

// Brotli before gzip, none for an encoding the browser refuses; every answer has a tag of its
// file and encoding, and a browser that holds it gets 304 without the bytes until the file
// changes (the page's offline copy is made from what the first start downloaded).
TEST(WebPage, PackedCopiesByPreferenceAndTagsForWhatTheBrowserHolds) {
    TempDir outside;
    const std::filesystem::path web = outside.path / "build-web";
    std::filesystem::create_directories(web);
    Write(web / "brenvik.html", "page");
    Write(web / "brenvik.wasm", "plain wasm");
    Write(web / "brenvik.wasm.br", "brotli wasm");
    Write(web / "brenvik.wasm.gz", "gzip wasm");
    Write(web / "brenvik.webmanifest", R"({"name": "Brenvik"})");
    TestServer server(Backend::Sqlite, [&](ServerSettings& s) { s.webDir = web; });
    auto client = server.Client();
    client.set_decompress(false);

    struct Case {
        const char* accept;
        const char* encoding;
        const char* body;
    };
    const Case cases[] = {
        {"gzip, deflate, br", "br", "brotli wasm"},
        {"br;q=1.0, gzip;q=0.8", "br", "brotli wasm"},
        {"gzip, deflate", "gzip", "gzip wasm"},
        {"br;q=0, gzip", "gzip", "gzip wasm"},
        {"brotli, xgzip", "", "plain wasm"},
        {"identity", "", "plain wasm"},
    };
    std::set<std::string> tags;
    for (const Case& c : cases) {
        auto r = client.Get("/play/brenvik.wasm", {{"Accept-Encoding", c.accept}});
        ASSERT_TRUE(r) << c.accept;
        EXPECT_EQ(r->get_header_value("Content-Type"), "application/wasm") << c.accept;
        EXPECT_EQ(r->get_header_value("Content-Encoding"), c.encoding) << c.accept;
        EXPECT_EQ(r->get_header_value("Vary"), "Accept-Encoding") << c.accept;
        EXPECT_EQ(r->body, c.body) << c.accept;
        const std::string tag = r->get_header_value("ETag");
        ASSERT_FALSE(tag.empty()) << c.accept;
        tags.insert(tag);
        auto again = client.Get("/play/brenvik.wasm", {{"Accept-Encoding", c.accept}, {"If-None-Match", tag}});
        ASSERT_TRUE(again) << c.accept;
        EXPECT_EQ(again->status, 304) << c.accept;
        EXPECT_EQ(again->body, "") << c.accept;
    }
    EXPECT_EQ(tags.size(), 3u);  // one for each of the three files

    // A new build's file has another tag: the old one gets the new bytes.
    auto before = client.Get("/play/brenvik.wasm", {{"Accept-Encoding", "br"}});
    ASSERT_TRUE(before);
    Write(web / "brenvik.wasm.br", "brotli wasm of a new build");
    auto changed = client.Get("/play/brenvik.wasm",
                              {{"Accept-Encoding", "br"}, {"If-None-Match", before->get_header_value("ETag")}});
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->status, 200);
    EXPECT_EQ(changed->body, "brotli wasm of a new build");

    auto manifest = client.Get("/play/brenvik.webmanifest");
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->status, 200);
    EXPECT_EQ(manifest->get_header_value("Content-Type"), "application/manifest+json");
    EXPECT_EQ(manifest->body, R"({"name": "Brenvik"})");
}

TEST(WebPage, AFolderInsideTheDataFolderOrHoldingItIsRefused) {
    TempDir dir;
    const std::filesystem::path data = dir.path / "data";
    std::filesystem::create_directories(data / "web");
    Write(data / "web" / "brenvik.html", "page");
    Write(data / "brenvik.html", "page");
    for (const std::filesystem::path& web : {data, data / "web", dir.path}) {
        ServerSettings s = ServerSettings::LoadOrCreate(data, nullptr);
        s.listen = "127.0.0.1:0";
        s.webDir = web;
        EXPECT_THROW(ServerApp app(s), std::runtime_error) << web;
    }
}

// No webDir is set here, so even the page's own address must answer 404.
TEST(WebPage, AbsentWithoutAFolder) {
    TestServer server(Backend::Sqlite);
    auto r = server.Client().Get("/play/");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 404);
}

}  // namespace
}  // namespace brenvik::server::testing
