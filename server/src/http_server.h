#pragma once
// The HTTP front: `threads` event threads share the connections; each reads heads and bodies,
// runs the route and writes the answer for its own connections, so an idle or slow connection
// costs a little memory, never a thread. Routes that wait long (a long poll) run on a worker
// pool instead while their connection sleeps. Limits hold whatever a client sends: a bounded
// head (size and lines), a body refused as soon as it passes bodyLimit (chunked or not), no
// compressed request bodies, a deadline for each request head, connections per address, an
// idle timeout and requests per connection. Optional TLS, JSON error answers, the access log.
#include <memory>
#include <string>

#include "http_types.h"
#include "settings.h"

namespace brenvik::server {

class HttpServer {
public:
    explicit HttpServer(const ServerSettings& settings);
    ~HttpServer();

    HttpRoutes& routes() { return routes_; }
    bool tls() const;

    // Binds host:port (port 0: any free port) and starts accepting; returns the bound port.
    // Throws with the address and the cause (a port in use is refused, never shared).
    int Bind(const std::string& host, int port);
    // Waits until Stop; returns false when the server could not run.
    bool Serve();
    // Stops accepting, lets the requests in hand finish (a few seconds at most) and closes
    // every connection. Any thread.
    void Stop();
    void FlushLog();

    struct Impl;

private:
    HttpRoutes routes_;
    std::unique_ptr<Impl> impl_;
};

// Splits "HOST:PORT" ("[::1]:80" for IPv6); throws std::invalid_argument.
std::pair<std::string, int> ParseListen(const std::string& listen);

}  // namespace brenvik::server
