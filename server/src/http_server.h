#pragma once
// The HTTP front: cpp-httplib with the settings a loaded server needs (a worker pool, no
// Nagle delay, a deep listen backlog, small keep-alive, body limit, timeouts), optional TLS,
// JSON error answers and the access log.
#include <httplib.h>

#include <memory>
#include <string>

#include "access_log.h"
#include "settings.h"
#include "worker_pool.h"

namespace brenvik::server {

class HttpServer {
public:
    explicit HttpServer(const ServerSettings& settings);
    ~HttpServer();

    httplib::Server& routes() { return *server_; }
    bool tls() const { return tls_; }

    // Binds host:port (port 0: any free port) and makes the request threads; returns the bound
    // port. Throws on failure.
    int Bind(const std::string& host, int port);
    // Serves until Stop; returns false when the accept loop failed.
    bool Serve();
    void Stop();
    void FlushLog() { log_->Flush(); }

private:
    std::unique_ptr<httplib::Server> server_;
    std::unique_ptr<AccessLog> log_;
    size_t threads_ = 1;
    std::unique_ptr<WorkerPool> pool_;  // made in Bind, so a refused thread fails the start
    bool tls_ = false;
};

// Splits "HOST:PORT" ("[::1]:80" for IPv6); throws std::invalid_argument.
std::pair<std::string, int> ParseListen(const std::string& listen);

}  // namespace brenvik::server
