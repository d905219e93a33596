#include "server_app.h"

#include <cstdio>
#include <stdexcept>
#include <nlohmann/json.hpp>

#include "client_settings.h"
#include "routes.h"
#include "web_page.h"

namespace brenvik::server {

ServerApp::ServerApp(const ServerSettings& settings, Clock clock)
    : ctx_(OpenContext(settings, std::move(clock))),
      http_(std::make_unique<HttpServer>(ctx_->settings)) {
    HttpRoutes& routes = http_->routes();
    AddApiRoutes(routes, *ctx_);
    AddOutsideRoutes(routes, *ctx_);
    AddPushRoutes(routes, *ctx_);
    AddAdRoutes(routes, *ctx_);
    if (!ctx_->settings.webDir.empty()) AddWebPage(routes, ctx_->settings);
}

// Sets the flag itself, so destruction also ends the sweep when Stop was never called. Joining
// comes before the members are destroyed, because the sweep uses ctx_.
ServerApp::~ServerApp() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (housekeeper_.joinable()) housekeeper_.join();
}

void ServerApp::Housekeeping() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // The sweep runs unlocked, so Stop can set the flag without waiting for database work.
        lock.unlock();
        try {
            ctx_->players.DeleteExpiredTokens();
            ctx_->push.DeleteExpired();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "brenvik-server: housekeeping failed: %s\n", e.what());
        }
        lock.lock();
        // The predicate ends the wait early on shutdown and ignores spurious wake-ups.
        wake_.wait_for(lock, std::chrono::minutes(10), [&] { return stopping_; });
    }
}

namespace {
bool IsLoopback(const std::string& host) {
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}
}  // namespace

std::string ServerApp::Bind() {
    auto [host, port] = ParseListen(ctx_->settings.listen);
    // Player ids and tokens are the whole credential: off this machine they travel only
    // inside TLS, ours or a front's.
    if (!IsLoopback(host) && !http_->tls() && !ctx_->settings.allowPlainHttp)
        throw std::runtime_error("listening on " + host +
                                 " needs TLS: set \"tlsCert\" and \"tlsKey\", or start with --allow-plain-http "
                                 "behind a front that terminates TLS");
    port_ = http_->Bind(host, port);
    std::string shown = host;
    if (shown == "0.0.0.0") shown = "127.0.0.1";
    if (shown == "::") shown = "::1";
    if (shown.find(':') != std::string::npos) shown = "[" + shown + "]";
    base_ = (http_->tls() ? "https://" : "http://") + shown + ":" + std::to_string(port_);
    std::string pub = ctx_->settings.publicUrl.empty() ? base_ : ctx_->settings.publicUrl;
    while (!pub.empty() && pub.back() == '/') pub.pop_back();
    WriteFileAtomically(ctx_->settings.dataDir / "client.json", ClientSettings(pub, ctx_->settings).dump(2) + "\n",
                        true);
    return base_;
}

bool ServerApp::Serve() {
    // The joinable check keeps a repeated call from assigning over a running thread, which would
    // terminate the process.
    if (!housekeeper_.joinable()) housekeeper_ = std::thread([this] { Housekeeping(); });
    return http_->Serve();
}

void ServerApp::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Waiting push polls hold server threads, so they are released before the HTTP server is
    // stopped.
    ctx_->push.StopWaits();
    http_->Stop();
}

}  // namespace brenvik::server
