#include "web_page.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "client_settings.h"

namespace brenvik::server {
namespace {
namespace fs = std::filesystem;

constexpr const char* kPage = "brenvik.html";

// What the page loads, by extension, with the type each is sent as: nothing else of the
// build folder is served. A new kind of file the page needs is one more line here.
struct Served {
    std::string_view extension;
    const char* type;
};
constexpr std::array kServed = {
    Served{".html", "text/html; charset=utf-8"},
    Served{".js", "application/javascript"},
    Served{".wasm", "application/wasm"},  // what the browser's streaming compile insists on
    Served{".data", "application/octet-stream"},
    Served{".png", "image/png"},
    Served{".webmanifest", "application/manifest+json"},
};

// Packed copies beside a file, in order of preference: the encoding a browser must accept
// and the suffix of the copy.
struct Packed {
    std::string_view encoding;
    const char* suffix;
};
constexpr std::array kPacked = {Packed{"br", ".br"}, Packed{"gzip", ".gz"}};

const char* TypeOf(const std::string& name) {
    const std::string_view ext = std::string_view(name).substr(std::min(name.rfind('.'), name.size()));
    for (const Served& s : kServed)
        if (s.extension == ext) return s.type;
    return nullptr;
}

// The file's bytes, when it is a regular file reached without a symbolic link.
std::optional<std::string> ReadPlainFile(const fs::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::string> bytes;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        std::string data(static_cast<size_t>(st.st_size), '\0');
        size_t got = 0;
        while (got < data.size()) {
            ssize_t n = ::read(fd, data.data() + got, data.size() - got);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        if (got == data.size()) bytes = std::move(data);
    }
    ::close(fd);
    return bytes;
}

// A tag that changes whenever the file does (its size and time) and differs for each
// encoding; "" when it is no plain file (a symbolic link is not followed).
std::string TagOf(const fs::path& file, std::string_view encoding) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return "W/\"" + std::to_string(st.st_size) + "-" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec) + (encoding.empty() ? "" : "-") + std::string(encoding) + "\"";
}

// True when the client's Accept-Encoding names the encoding without refusing it (q=0).
bool Accepts(const HttpRequest& req, std::string_view encoding) {
    const std::string header = req.Header("Accept-Encoding");
    std::string_view rest = header;
    while (!rest.empty()) {
        size_t comma = rest.find(',');
        std::string_view item = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        size_t semi = item.find(';');
        std::string_view name = item.substr(0, semi);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        if (name != encoding) continue;
        size_t q = item.find("q=", semi == std::string_view::npos ? item.size() : semi);
        return q == std::string_view::npos || std::strtod(std::string(item.substr(q + 2)).c_str(), nullptr) > 0;
    }
    return false;
}

// Sends file as it is packed (encoding, "" for not at all), or 304 when the browser holds it
// (its If-None-Match names the tag). False when there is no such plain file.
bool Send(const fs::path& file, std::string_view encoding, const char* type, const HttpRequest& req,
          HttpResponse& res) {
    const std::string tag = TagOf(file, encoding);
    if (tag.empty()) return false;
    const bool held = req.Header("If-None-Match").find(tag) != std::string::npos;
    std::optional<std::string> bytes;
    if (!held && !(bytes = ReadPlainFile(file))) return false;
    if (!encoding.empty()) res.SetHeader("Content-Encoding", std::string(encoding));
    res.SetHeader("ETag", tag);
    if (held)
        res.status = 304;
    else
        res.SetContent(std::move(*bytes), type);
    return true;
}

void Serve(const fs::path& dir, const std::string& name, const HttpRequest& req, HttpResponse& res) {
    const char* type = TypeOf(name);
    // A new build must reach a reload at once, so the browser revalidates every time; a file
    // it already holds answers 304 without its bytes (the offline copy the page makes after
    // its first start costs no second download).
    res.SetHeader("Cache-Control", "no-cache");
    res.SetHeader("Vary", "Accept-Encoding");
    if (type) {
        for (const Packed& p : kPacked)
            if (Accepts(req, p.encoding) && Send(dir / (name + p.suffix), p.encoding, type, req, res)) return;
        if (Send(dir / name, "", type, req, res)) return;
    }
    res.status = 404;
    res.SetContent("no such file\n", "text/plain");
}

bool Within(const fs::path& inner, const fs::path& outer) {
    auto [end, at] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return end == outer.end();
}

}  // namespace

void AddWebPage(HttpRoutes& http, const ServerSettings& settings) {
    std::error_code ec;
    const fs::path dir = fs::weakly_canonical(settings.webDir, ec);
    const fs::path data = fs::weakly_canonical(settings.dataDir, ec);
    if (Within(dir, data) || Within(data, dir))
        throw std::runtime_error("--web " + settings.webDir.string() + ": the web folder must not be inside the data folder " +
                                 settings.dataDir.string() + " or hold it");
    http.Get("/play", [](const HttpRequest&, HttpResponse& res) { res.Redirect("/play/"); });
    http.Get("/play/", [dir](const HttpRequest& req, HttpResponse& res) { Serve(dir, kPage, req, res); });
    // Before the files: a file of that name in the folder is not what the page must read.
    const std::string online = ClientSettings("..", settings).dump();
    http.Get("/play/online.json", [online](const HttpRequest&, HttpResponse& res) {
        res.SetHeader("Cache-Control", "no-cache");
        res.SetContent(online, "application/json");
    });
    // Plain names only: no slash can appear, and a name of dots alone is refused.
    http.Get(R"(/play/([A-Za-z0-9_-][A-Za-z0-9._-]*))",
             [dir](const HttpRequest& req, HttpResponse& res) { Serve(dir, req.matches[1], req, res); });
}

}  // namespace brenvik::server
