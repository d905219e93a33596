#include "web_page.h"

#include "client_settings.h"

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

namespace brenvik::server {
namespace {
namespace fs = std::filesystem;

constexpr const char* kPage = "brenvik.html";

std::string ContentType(const fs::path& file) {
    static const std::map<std::string, std::string> types = {
        {".html", "text/html; charset=utf-8"},
        {".js", "application/javascript"},
        {".wasm", "application/wasm"},  // what the browser's streaming compile insists on
        {".data", "application/octet-stream"},
        {".png", "image/png"},
    };
    auto it = types.find(file.extension().string());
    return it == types.end() ? "application/octet-stream" : it->second;
}

std::optional<std::string> Read(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in && !in.eof()) return std::nullopt;
    return bytes.str();
}

// The types the HTTP library compresses by itself: a packed copy of these would be packed twice.
bool PackedOnTheFly(const std::string& type) {
    return type.rfind("text/", 0) == 0 || type == "application/javascript";
}

bool AcceptsGzip(const httplib::Request& req) {
    return req.get_header_value("Accept-Encoding").find("gzip") != std::string::npos;
}

void Serve(const fs::path& dir, const std::string& name, const httplib::Request& req,
           httplib::Response& res) {
    const fs::path file = dir / name;
    // A new build must reach a reload at once; the browser still revalidates cheaply.
    res.set_header("Cache-Control", "no-cache");
    if (AcceptsGzip(req) && !PackedOnTheFly(ContentType(file))) {
        fs::path packed = file;
        packed += ".gz";
        if (auto bytes = Read(packed)) {
            res.set_header("Content-Encoding", "gzip");
            res.set_header("Vary", "Accept-Encoding");
            res.set_content(std::move(*bytes), ContentType(file));
            return;
        }
    }
    if (auto bytes = Read(file)) {
        res.set_content(std::move(*bytes), ContentType(file));
        return;
    }
    res.status = 404;
    res.set_content("no such file\n", "text/plain");
}

}  // namespace

void AddWebPage(httplib::Server& http, const ServerSettings& settings) {
    const fs::path dir = settings.webDir;
    http.Get("/play", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("/play/");
    });
    http.Get("/play/", [dir](const httplib::Request& req, httplib::Response& res) {
        Serve(dir, kPage, req, res);
    });
    // Before the files: a file of that name in the folder is not what the page must read.
    const std::string online = ClientSettings("..", settings).dump();
    http.Get("/play/online.json", [online](const httplib::Request&, httplib::Response& res) {
        res.set_header("Cache-Control", "no-cache");
        res.set_content(online, "application/json");
    });
    // Plain names only: no slash can appear, and a name of dots alone is refused.
    http.Get(R"(/play/([A-Za-z0-9_-][A-Za-z0-9._-]*))",
             [dir](const httplib::Request& req, httplib::Response& res) {
                 Serve(dir, req.matches[1].str(), req, res);
             });
}

}  // namespace brenvik::server
