#include "http_server.h"

#include <sys/socket.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace brenvik::server {

namespace {

// cpp-httplib listens with a backlog of 5; bursts of new connections then overflow the SYN
// queue. The subclass widens the backlog once the socket is bound.
template <typename Base>
class Tuned : public Base {
public:
    using Base::Base;
    void WidenBacklog() { ::listen(this->svr_sock_, 1024); }
};

thread_local std::chrono::steady_clock::time_point requestStart;

// Hands the library's connections to our pool, made beforehand in Bind.
class PoolQueue : public httplib::TaskQueue {
public:
    explicit PoolQueue(WorkerPool& pool) : pool_(pool) {}
    void enqueue(std::function<void()> fn) override { pool_.Enqueue(std::move(fn)); }
    void shutdown() override { pool_.Shutdown(); }

private:
    WorkerPool& pool_;
};

const char* StatusText(int status) {
    switch (status) {
        case 400: return "bad request";
        case 403: return "forbidden";
        case 404: return "not found";
        case 405: return "method not allowed";
        case 413: return "body too large";
        case 414: return "address too long";
        case 431: return "headers too large";
        default: return status >= 500 ? "server error" : "request refused";
    }
}

}  // namespace

std::pair<std::string, int> ParseListen(const std::string& listen) {
    std::string host;
    std::string port;
    if (!listen.empty() && listen[0] == '[') {
        size_t close = listen.find(']');
        if (close == std::string::npos || close + 1 >= listen.size() || listen[close + 1] != ':')
            throw std::invalid_argument("listen address must be HOST:PORT: " + listen);
        host = listen.substr(1, close - 1);
        port = listen.substr(close + 2);
    } else {
        size_t colon = listen.rfind(':');
        if (colon == std::string::npos) throw std::invalid_argument("listen address must be HOST:PORT: " + listen);
        host = listen.substr(0, colon);
        port = listen.substr(colon + 1);
    }
    if (host.empty() || port.empty() || port.find_first_not_of("0123456789") != std::string::npos ||
        port.size() > 5 || std::stoi(port) > 65535)
        throw std::invalid_argument("listen address must be HOST:PORT: " + listen);
    return {host, std::stoi(port)};
}

HttpServer::HttpServer(const ServerSettings& s) {
    if (!s.tlsCert.empty()) {
        auto ssl = std::make_unique<Tuned<httplib::SSLServer>>(s.Resolve(s.tlsCert).c_str(),
                                                                s.Resolve(s.tlsKey).c_str());
        if (!ssl->is_valid())
            throw std::runtime_error("cannot load the TLS certificate " + s.tlsCert + " or key " +
                                     s.tlsKey);
        server_ = std::move(ssl);
        tls_ = true;
    } else {
        server_ = std::make_unique<Tuned<httplib::Server>>();
    }
    threads_ = static_cast<size_t>(s.threads);
    server_->new_task_queue = [this] { return new PoolQueue(*pool_); };
    server_->set_tcp_nodelay(true);
    server_->set_keep_alive_max_count(static_cast<size_t>(s.keepAliveRequests));
    server_->set_keep_alive_timeout(s.keepAliveSeconds);
    server_->set_read_timeout(s.readTimeoutSeconds, 0);
    server_->set_write_timeout(s.writeTimeoutSeconds, 0);
    server_->set_payload_max_length(static_cast<size_t>(s.bodyLimit));

    log_ = std::make_unique<AccessLog>(
        s.accessLog == "-" || s.accessLog.empty() ? s.accessLog : s.Resolve(s.accessLog).string(),
        static_cast<long long>(s.accessLogMegabytes) * 1024 * 1024);
    server_->set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        requestStart = std::chrono::steady_clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server_->set_logger([log = log_.get()](const httplib::Request& req,
                                           const httplib::Response& res) {
        auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::steady_clock::now() - requestStart)
                      .count();
        log->Write(req.remote_addr, req.method, req.path, res.status, res.body.size(), us);
    });
    server_->set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
            std::string what = "unknown error";
            try {
                if (ep) std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            std::fprintf(stderr, "brenvik-server: request failed: %s\n", what.c_str());
            res.status = 500;
            res.set_content(R"({"res":false,"response":"10500","message":"server error"})",
                            "application/json");
        });
    server_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;  // a handler's own error answer
        nlohmann::json body = {{"res", false},
                               {"response", std::to_string(res.status)},
                               {"message", StatusText(res.status)}};
        res.set_content(body.dump(), "application/json");
    });
}

HttpServer::~HttpServer() { log_->Flush(); }

int HttpServer::Bind(const std::string& host, int port) {
    int bound = port == 0 ? server_->bind_to_any_port(host)
                          : (server_->bind_to_port(host, port) ? port : -1);
    if (bound <= 0) throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
    if (!pool_) pool_ = std::make_unique<WorkerPool>(threads_);
    if (tls_) static_cast<Tuned<httplib::SSLServer>*>(server_.get())->WidenBacklog();
    else static_cast<Tuned<httplib::Server>*>(server_.get())->WidenBacklog();
    return bound;
}

bool HttpServer::Serve() {
    bool ok = server_->listen_after_bind();
    log_->Flush();
    return ok;
}

void HttpServer::Stop() { server_->stop(); }

}  // namespace brenvik::server
