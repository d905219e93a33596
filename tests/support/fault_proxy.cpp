#include "support/fault_proxy.h"

#include <httplib.h>

#include <strings.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>


namespace brenvik::test {

namespace {

// Headers the proxy sets itself (or that describe the hop rather than the request).
bool HopHeader(const std::string& name) {
    static const char* hop[] = {"host", "content-length", "content-type", "connection", "accept-encoding",
                                "transfer-encoding", "keep-alive", "remote_addr", "remote_port",
                                "local_addr", "local_port"};
    for (const char* h : hop)
        if (strcasecmp(name.c_str(), h) == 0) return true;
    return false;
}

// "http://HOST:PORT/rest" with HOST:PORT replaced by base ("http://127.0.0.1:P").
std::string Rebase(const std::string& url, const std::string& base) {
    size_t scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    size_t slash = url.find('/', scheme + 3);
    return base + (slash == std::string::npos ? "" : url.substr(slash));
}

}  // namespace

namespace {
Fault On(std::string path, int first) {
    Fault f;
    f.path = std::move(path);
    f.first = first;
    return f;
}
}  // namespace

Fault Fault::Delay(std::string path, double seconds, int first) {
    Fault f = On(std::move(path), first);
    f.delaySeconds = seconds;
    return f;
}

Fault Fault::Answer(std::string path, int status, std::string body, int first) {
    Fault f = On(std::move(path), first);
    f.status = status;
    f.body = std::move(body);
    return f;
}

Fault Fault::Html(std::string path, int first) {
    Fault f = Answer(std::move(path), 200, "<html><body>Sign in to the network to go on.</body></html>", first);
    f.contentType = "text/html";
    return f;
}

Fault Fault::FailFirst(std::string path, int n, int status) {
    return Answer(std::move(path), status,
                  R"({"res":false,"response":")" + std::to_string(status) + R"(","message":"unavailable"})", n);
}

Fault Fault::Truncate(std::string path, long bytes, int first) {
    Fault f = On(std::move(path), first);
    f.truncateAt = bytes;
    return f;
}

Fault Fault::Hang(std::string path, int first) {
    Fault f = On(std::move(path), first);
    f.hang = true;
    return f;
}

FaultProxy::FaultProxy(std::string upstreamHost, int upstreamPort)
    : upstreamHost_(std::move(upstreamHost)), upstreamPort_(upstreamPort), http_(std::make_unique<httplib::Server>()) {
    http_->new_task_queue = [] { return new httplib::ThreadPool(32); };
    http_->set_tcp_nodelay(true);
    http_->set_read_timeout(5, 0);
    http_->set_write_timeout(5, 0);
    http_->set_keep_alive_timeout(1);  // Stop waits for kept-alive connections
    http_->set_payload_max_length(16 * 1024 * 1024);
    auto handle = [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); };
    http_->Get(".*", handle);
    http_->Post(".*", handle);
    port_ = http_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { http_->listen_after_bind(); });
    while (!http_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FaultProxy::~FaultProxy() { Stop(); }

void FaultProxy::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    released_.notify_all();
    if (thread_.joinable()) {
        http_->stop();
        thread_.join();
    }
}

std::string FaultProxy::Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

void FaultProxy::SetFaults(std::vector<Fault> faults) {
    std::lock_guard lock(mutex_);
    rules_.clear();
    for (Fault& f : faults) rules_.push_back({std::move(f), 0});
}

int FaultProxy::Count(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = counts_.find(path);
    return it == counts_.end() ? 0 : it->second;
}

std::vector<std::string> FaultProxy::Log() const {
    std::lock_guard lock(mutex_);
    return log_;
}

const Fault* FaultProxy::Take(const std::string& path) {
    std::lock_guard lock(mutex_);
    ++counts_[path];
    for (Rule& r : rules_) {
        if (r.fault.path != path) continue;
        if (r.fault.first > 0 && r.applied >= r.fault.first) continue;
        ++r.applied;
        return &r.fault;
    }
    return nullptr;
}

void FaultProxy::Note(const httplib::Request& req, const std::string& outcome) {
    std::lock_guard lock(mutex_);
    log_.push_back(req.method + " " + req.path + " " + outcome);
}

void FaultProxy::Handle(const httplib::Request& req, httplib::Response& res) {
    const Fault* taken = Take(req.path);
    Fault fault = taken ? *taken : Fault{};  // a copy: SetFaults may replace the rules meanwhile
    if (fault.delaySeconds > 0 || fault.hang) {
        std::unique_lock lock(mutex_);
        auto limit = fault.hang ? std::chrono::duration<double>(600) : std::chrono::duration<double>(fault.delaySeconds);
        released_.wait_for(lock, limit, [this] { return stopping_; });
        if (fault.hang || stopping_) {
            lock.unlock();
            Note(req, "-");
            // An answer cut off before its first byte: the client sees the connection drop.
            res.set_content_provider(1, "text/plain", [](size_t, size_t, httplib::DataSink&) { return false; });
            return;
        }
    }
    if (fault.status != 0 || !fault.body.empty()) {
        res.status = fault.status != 0 ? fault.status : 200;
        res.set_content(fault.body, fault.contentType);
        Note(req, std::to_string(res.status) + " (fault)");
        return;
    }
    Forward(req, res);
    if (fault.truncateAt >= 0 && static_cast<size_t>(fault.truncateAt) < res.body.size()) {
        auto whole = std::make_shared<std::string>(std::move(res.body));
        const size_t cut = static_cast<size_t>(fault.truncateAt);
        std::string type = res.get_header_value("Content-Type");
        res.body.clear();
        res.set_content_provider(whole->size(), type.c_str(),
                                 [whole, cut](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset < cut) sink.write(whole->data() + offset, cut - offset);
                                     return false;  // the connection drops mid-body
                                 });
        Note(req, std::to_string(res.status) + " cut at " + std::to_string(cut));
        return;
    }
    Note(req, std::to_string(res.status));
}

void FaultProxy::Forward(const httplib::Request& req, httplib::Response& res) const {
    httplib::Client upstream(upstreamHost_, upstreamPort_);
    upstream.set_connection_timeout(5, 0);
    upstream.set_read_timeout(30, 0);
    upstream.set_decompress(false);
    httplib::Headers headers;
    for (const auto& [name, value] : req.headers)
        if (!HopHeader(name)) headers.emplace(name, value);
    const std::string target = req.target.empty() ? req.path : req.target;
    httplib::Result r = req.method == "POST"
                            ? upstream.Post(target.c_str(), headers, req.body,
                                            req.get_header_value("Content-Type").c_str())
                            : upstream.Get(target.c_str(), headers);
    if (!r) {
        res.status = 502;
        res.set_content(R"({"res":false,"response":"502","message":"upstream unreachable"})", "application/json");
        return;
    }
    res.status = r->status;
    std::string type = r->get_header_value("Content-Type");
    res.set_content(r->body, type.empty() ? "application/octet-stream" : type.c_str());
}

bool FaultProxy::WriteClientJson(const std::string& upstreamClientJson, const std::string& out,
                                 const std::string& extra) const {
    std::ifstream in(upstreamClientJson);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::ordered_json client = nlohmann::ordered_json::parse(text.str(), nullptr, false);
    nlohmann::ordered_json more = nlohmann::ordered_json::parse(extra, nullptr, false);
    if (!client.is_object() || !more.is_object()) return false;
    for (const char* key : {"api", "publicIpUrl", "geoUrl", "connectivityTestUrl"})
        if (client.contains(key) && client[key].is_string())
            client[key] = Rebase(client[key].get<std::string>(), Base());
    client.update(more);
    std::ofstream file(out, std::ios::trunc);
    file << client.dump(1);
    return static_cast<bool>(file.flush());
}

}  // namespace brenvik::test
