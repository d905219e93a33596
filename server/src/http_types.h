#pragma once
// The server's own request, answer and route table. Route files see only these; the HTTP
// library stays inside http_server.cpp.
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace brenvik::server {

struct HttpRequest {
    std::string method;      // "GET", "POST", ... ("HEAD" is served by the GET route)
    std::string path;        // decoded, without the query
    std::string remoteAddr;  // the peer's numeric address
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  // in arrival order
    std::vector<std::pair<std::string, std::string>> query;    // decoded
    std::vector<std::string> matches;  // [0] the whole path, then the route pattern's groups

    // Header names compare without regard to case; the first of repeated headers counts.
    bool HasHeader(const std::string& name) const;
    std::string Header(const std::string& name) const;  // "" when absent
    size_t HeaderCount(const std::string& name) const;
    bool HasParam(const std::string& name) const;
    std::string Param(const std::string& name) const;  // "" when absent
};

struct HttpResponse {
    int status = 200;
    std::string body;
    std::string contentType;
    std::vector<std::pair<std::string, std::string>> headers;

    void SetContent(std::string bytes, std::string type) {
        body = std::move(bytes);
        contentType = std::move(type);
    }
    void SetHeader(std::string name, std::string value) {
        headers.emplace_back(std::move(name), std::move(value));
    }
    void Redirect(const std::string& location) {
        status = 302;
        SetHeader("Location", location);
    }
};

using HttpHandler = std::function<void(const HttpRequest&, HttpResponse&)>;

struct HttpRoute {
    HttpHandler handler;
    // Runs on a worker thread of its own rather than on the thread that serves the
    // connection (and a few others): for handlers that may wait long, such as a long poll.
    bool waits = false;
};

// Routes by method and path: a plain path matches itself, a pattern (one with a group or a
// class) matches the whole path as a regular expression and fills HttpRequest::matches.
class HttpRoutes {
public:
    void Get(const std::string& pattern, HttpHandler handler) { Add("GET", pattern, {std::move(handler)}); }
    void Post(const std::string& pattern, HttpHandler handler) { Add("POST", pattern, {std::move(handler)}); }
    // A GET whose handler may wait long (HttpRoute::waits).
    void GetWaiting(const std::string& pattern, HttpHandler handler) {
        Add("GET", pattern, {std::move(handler), true});
    }

    // The route for method and path, or nullptr; fills req.matches. Plain paths are looked
    // up before patterns, and patterns in the order they were added.
    const HttpRoute* Find(HttpRequest& req) const;

private:
    struct Pattern {
        std::string method;
        std::regex regex;
        HttpRoute route;
    };
    void Add(const std::string& method, const std::string& pattern, HttpRoute route);

    std::unordered_map<std::string, HttpRoute> plain_;  // "METHOD path"
    std::vector<Pattern> patterns_;
};

}  // namespace brenvik::server
