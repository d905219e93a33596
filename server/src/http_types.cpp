#include "http_types.h"

#include <strings.h>

namespace brenvik::server {

namespace {

const std::string* FirstHeader(const HttpRequest& req, const std::string& name) {
    for (const auto& [key, value] : req.headers)
        if (key.size() == name.size() && strcasecmp(key.c_str(), name.c_str()) == 0) return &value;
    return nullptr;
}

bool IsPattern(const std::string& path) { return path.find_first_of("()[]\\*+?{}|^$") != std::string::npos; }

}  // namespace

bool HttpRequest::HasHeader(const std::string& name) const { return FirstHeader(*this, name) != nullptr; }

std::string HttpRequest::Header(const std::string& name) const {
    const std::string* v = FirstHeader(*this, name);
    return v ? *v : std::string();
}

size_t HttpRequest::HeaderCount(const std::string& name) const {
    size_t n = 0;
    for (const auto& [key, value] : headers)
        if (key.size() == name.size() && strcasecmp(key.c_str(), name.c_str()) == 0) ++n;
    return n;
}

bool HttpRequest::HasParam(const std::string& name) const {
    for (const auto& [key, value] : query)
        if (key == name) return true;
    return false;
}

std::string HttpRequest::Param(const std::string& name) const {
    for (const auto& [key, value] : query)
        if (key == name) return value;
    return {};
}

void HttpRoutes::Add(const std::string& method, const std::string& pattern, HttpRoute route) {
    if (IsPattern(pattern)) patterns_.push_back({method, std::regex(pattern), std::move(route)});
    else plain_[method + " " + pattern] = std::move(route);
}

const HttpRoute* HttpRoutes::Find(HttpRequest& req) const {
    const std::string method = req.method == "HEAD" ? "GET" : req.method;
    auto it = plain_.find(method + " " + req.path);
    if (it != plain_.end()) {
        req.matches = {req.path};
        return &it->second;
    }
    std::smatch m;
    for (const Pattern& p : patterns_) {
        if (p.method != method || !std::regex_match(req.path, m, p.regex)) continue;
        req.matches.assign(m.begin(), m.end());
        return &p.route;
    }
    return nullptr;
}

}  // namespace brenvik::server
