#pragma once
// A small HTTP server on a free loopback port, for tests that need a peer to talk to: each
// test registers the handlers (and the faults) it needs, then Start()s it.
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace brenvik::test {

class HttpTestServer {
public:
    HttpTestServer() {
        server.set_tcp_nodelay(true);
        server.set_keep_alive_timeout(1);  // Stop() waits for kept-alive connections
        // Every handler begins and ends by passing through one lock, which Settle() takes too.
        server.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
            std::lock_guard lock(Handled());
            return httplib::Server::HandlerResponse::Unhandled;
        });
        server.set_post_routing_handler([](const httplib::Request&, httplib::Response&) {
            std::lock_guard lock(Handled());
        });
    }

    // Orders what any handler did before its answer went out before what the caller does
    // next, and what the caller did before the handlers that run later. The answers and
    // requests are that order, but they travel through sockets, which the thread sanitizer
    // cannot see; a test reads what its handlers recorded after Settle().
    static void Settle() { std::lock_guard lock(Handled()); }
    ~HttpTestServer() { Stop(); }

    // Binds a free loopback port and serves on a thread of its own.
    void Start() {
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Stop() {
        server.stop();
        if (thread.joinable()) thread.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    httplib::Server server;
    int port = 0;

private:
    static std::mutex& Handled() {
        static std::mutex m;
        return m;
    }
    std::thread thread;
};

}  // namespace brenvik::test
