#pragma once
// One running server: the context, the HTTP front with every feature's routes, client.json.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "http_server.h"
#include "server_context.h"

namespace brenvik::server {

class ServerApp {
public:
    // Opens storage (running migrations); throws std::runtime_error on failure.
    ServerApp(const ServerSettings& settings, Clock clock = SystemNow);
    ~ServerApp();

    // Binds the listen address (port 0: any free port) and writes DIR/client.json. Returns the
    // base URL, e.g. "http://127.0.0.1:41234".
    std::string Bind();
    // Serves until Stop (from any thread).
    bool Serve();
    void Stop();
    void FlushAccessLog() { http_->FlushLog(); }

    ServerContext& context() { return *ctx_; }
    int port() const { return port_; }
    const std::string& baseUrl() const { return base_; }

private:
    void Housekeeping();  // sweeps expired tokens and push messages every few minutes

    std::unique_ptr<ServerContext> ctx_;
    std::unique_ptr<HttpServer> http_;
    int port_ = 0;
    std::string base_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread housekeeper_;
};

}  // namespace brenvik::server
