#include "http_server.h"

#include <microhttpd.h>
#include <netdb.h>
#include <strings.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "access_log.h"
#include "worker_pool.h"

namespace brenvik::server {

namespace {

using Clock = std::chrono::steady_clock;

// What one connection may hold: its read buffer, the head and the answer's headers. A longer
// head is refused with 431, however its lines are cut.
constexpr size_t kConnectionMemory = 32 * 1024;
// Requests still running when the server stops get this long to answer.
constexpr auto kStopGrace = std::chrono::seconds(3);

const char* StatusText(int status) {
    switch (status) {
        case 400: return "bad request";
        case 403: return "forbidden";
        case 404: return "not found";
        case 405: return "method not allowed";
        case 413: return "body too large";
        case 414: return "address too long";
        case 415: return "compressed request bodies are not accepted";
        case 431: return "headers too large";
        case 503: return "server stopping";
        default: return status >= 500 ? "server error" : "request refused";
    }
}

std::string ErrorBody(int status) {
    nlohmann::json body = {{"res", false}, {"response", std::to_string(status)}, {"message", StatusText(status)}};
    return body.dump();
}

std::string AddressText(const sockaddr* addr, socklen_t len) {
    char host[NI_MAXHOST] = "";
    if (!addr || getnameinfo(addr, len, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0) return "";
    std::string text = host;
    if (text.rfind("::ffff:", 0) == 0 && text.find('.') != std::string::npos) text.erase(0, 7);
    return text;
}

std::string ReadFile(const std::string& path, const char* what) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in.good() && !in.eof()) throw std::runtime_error("cannot read the TLS " + std::string(what) + " " + path);
    if (bytes.str().empty()) throw std::runtime_error("cannot read the TLS " + std::string(what) + " " + path);
    return bytes.str();
}

// One open connection.
struct Connection {
    std::string address;
    int fd = -1;
    bool counted = false;      // counts against its address's limit
    bool inRequest = false;    // its head is in; the deadline waits for the next one
    bool cutOff = false;
    Clock::time_point waitingSince = Clock::now();
    int requests = 0;
};

// One request from its head to its answer.
struct Exchange {
    HttpRequest req;
    HttpResponse res;
    Connection* connection = nullptr;
    const HttpRoute* route = nullptr;
    Clock::time_point start = Clock::now();
    bool tooLarge = false;
    enum class State { Reading, Working, Answered } state = State::Reading;

    // Keeps a piece of the body unless the whole would pass limit; then nothing is kept.
    void Take(const char* data, size_t size, long long limit) {
        if (tooLarge) return;
        if (static_cast<long long>(req.body.size() + size) > limit) {
            tooLarge = true;
            std::string().swap(req.body);
            return;
        }
        req.body.append(data, size);
    }
};

}  // namespace

struct HttpServer::Impl {
    Impl(const ServerSettings& s, HttpRoutes& r)
        : settings(s),
          routes(r),
          log(s.accessLog == "-" || s.accessLog.empty() ? s.accessLog : s.Resolve(s.accessLog).string(),
              static_cast<long long>(s.accessLogMegabytes) * 1024 * 1024) {
        if (!s.tlsCert.empty()) {
            cert = ReadFile(s.Resolve(s.tlsCert).string(), "certificate");
            key = ReadFile(s.Resolve(s.tlsKey).string(), "key");
        }
    }

    const ServerSettings& settings;
    HttpRoutes& routes;
    AccessLog log;
    std::string cert, key;
    std::unique_ptr<WorkerPool> waiters;  // the routes that wait long; made in Bind

    int listenFd = -1;
    MHD_Daemon* daemon = nullptr;

    std::mutex mutex;  // everything below
    std::condition_variable changed;
    std::unordered_map<std::string, int> perAddress;
    std::unordered_set<Connection*> connections;
    int inFlight = 0;  // requests with a waiting route's worker
    bool stopping = false;
    bool stopped = false;
    std::thread reaper;

    bool Trusted(const std::string& address) const {
        const auto& t = settings.trustedProxies;
        return std::find(t.begin(), t.end(), address) != t.end();
    }

    // --- the library's callbacks ------------------------------------------------------

    static MHD_Result Accept(void* cls, const sockaddr* addr, socklen_t len) {
        auto* self = static_cast<Impl*>(cls);
        const std::string address = AddressText(addr, len);
        if (self->Trusted(address)) return MHD_YES;
        std::lock_guard lock(self->mutex);
        if (self->stopping) return MHD_NO;
        auto it = self->perAddress.find(address);
        return it != self->perAddress.end() && it->second >= self->settings.connectionsPerAddress ? MHD_NO : MHD_YES;
    }

    static void Notify(void* cls, MHD_Connection* connection, void** socketContext,
                       MHD_ConnectionNotificationCode code) {
        auto* self = static_cast<Impl*>(cls);
        if (code == MHD_CONNECTION_NOTIFY_STARTED) {
            auto* c = new Connection;
            if (auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD))
                c->fd = info->connect_fd;
            if (auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS))
                c->address = AddressText(info->client_addr, info->client_addr->sa_family == AF_INET6
                                                                ? sizeof(sockaddr_in6)
                                                                : sizeof(sockaddr_in));
            c->counted = !self->Trusted(c->address);
            bool over = false;
            {
                // Accept only looks: the event threads accept side by side, so several may pass
                // it for one address at once. The count taken here, under the lock, decides.
                std::lock_guard lock(self->mutex);
                if (c->counted) {
                    int& open = self->perAddress[c->address];
                    over = open >= self->settings.connectionsPerAddress;
                    if (over)
                        c->counted = false;
                    else
                        ++open;
                }
                self->connections.insert(c);
            }
            *socketContext = c;
            // The library then sees the connection end and closes it as any other.
            if (over && c->fd >= 0) ::shutdown(c->fd, SHUT_RDWR);
            return;
        }
        auto* c = static_cast<Connection*>(*socketContext);
        if (!c) return;
        {
            std::lock_guard lock(self->mutex);
            self->connections.erase(c);
            if (c->counted) {
                auto it = self->perAddress.find(c->address);
                if (it != self->perAddress.end() && --it->second <= 0) self->perAddress.erase(it);
            }
        }
        delete c;
        *socketContext = nullptr;
    }

    static MHD_Result CollectPair(void* cls, MHD_ValueKind, const char* key, const char* value) {
        static_cast<std::vector<std::pair<std::string, std::string>>*>(cls)->emplace_back(key ? key : "",
                                                                                           value ? value : "");
        return MHD_YES;
    }

    static MHD_Result Handle(void* cls, MHD_Connection* connection, const char* url, const char* method,
                             const char*, const char* upload, size_t* uploadSize, void** context) {
        auto* self = static_cast<Impl*>(cls);
        auto* x = static_cast<Exchange*>(*context);
        if (!x) {
            x = new Exchange;
            *context = x;
            const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
            x->connection = info ? static_cast<Connection*>(info->socket_context) : nullptr;
            if (x->connection) {
                std::lock_guard lock(self->mutex);
                x->connection->inRequest = true;
                ++x->connection->requests;
                x->req.remoteAddr = x->connection->address;
            }
            x->req.method = method;
            x->req.path = url;
            MHD_get_connection_values(connection, MHD_HEADER_KIND, CollectPair, &x->req.headers);
            MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, CollectPair, &x->req.query);
            if (int refusal = self->RefusedByHead(x->req)) {
                x->res.status = refusal;
                return self->Answer(connection, *x);
            }
            return MHD_YES;
        }
        if (*uploadSize != 0) {
            x->Take(upload, *uploadSize, self->settings.bodyLimit);
            *uploadSize = 0;
            if (x->tooLarge) {
                // Refused as it arrives, chunked or not; nothing more of it is kept. Mid-body the
                // library takes no answer: the connection is then closed instead.
                x->res.status = 413;
                return self->Answer(connection, *x);
            }
            return MHD_YES;
        }
        switch (x->state) {
            case Exchange::State::Reading: {
                x->route = self->routes.Find(x->req);
                if (!x->route) {
                    x->res.status = 404;
                    return self->Answer(connection, *x);
                }
                if (!x->route->waits) {
                    self->Run(*x);
                    return self->Answer(connection, *x);
                }
                {
                    std::lock_guard lock(self->mutex);
                    if (self->stopping) {
                        x->res.status = 503;
                        return self->Answer(connection, *x);
                    }
                    ++self->inFlight;
                }
                // Off this thread, which serves other connections too; the connection sleeps
                // until the answer is ready.
                x->state = Exchange::State::Working;
                MHD_suspend_connection(connection);
                self->waiters->Enqueue([self, connection, x] {
                    self->Run(*x);
                    std::lock_guard lock(self->mutex);
                    x->state = Exchange::State::Answered;
                    MHD_resume_connection(connection);
                    --self->inFlight;
                    self->changed.notify_all();
                });
                return MHD_YES;
            }
            case Exchange::State::Working: return MHD_YES;
            case Exchange::State::Answered: return self->Answer(connection, *x);
        }
        return MHD_NO;
    }

    static void Completed(void* cls, MHD_Connection* connection, void** context, MHD_RequestTerminationCode) {
        auto* self = static_cast<Impl*>(cls);
        delete static_cast<Exchange*>(*context);
        *context = nullptr;
        const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
        if (auto* c = info ? static_cast<Connection*>(info->socket_context) : nullptr) {
            std::lock_guard lock(self->mutex);
            c->inRequest = false;
            c->waitingSince = Clock::now();
        }
    }

    // --- requests ------------------------------------------------------------------------

    // A status for what the head alone refuses, or 0.
    int RefusedByHead(const HttpRequest& req) const {
        // Bodies are taken as sent: an inflated body would escape the body limit.
        const std::string encoding = req.Header("Content-Encoding");
        if (req.HasHeader("Content-Encoding") && strcasecmp(encoding.c_str(), "identity") != 0) return 415;
        // Two lengths that disagree leave the body's end to whoever reads it: refused.
        std::string length;
        for (const auto& [name, value] : req.headers) {
            if (strcasecmp(name.c_str(), "Content-Length") != 0) continue;
            if (!length.empty() && value != length) return 400;
            length = value;
        }
        if (!length.empty()) {
            if (length.find_first_not_of("0123456789") != std::string::npos || length.size() > 18) return 400;
            if (std::stoll(length) > settings.bodyLimit) return 413;
        }
        return 0;
    }

    static void Run(Exchange& x) {
        try {
            x.route->handler(x.req, x.res);
            return;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "brenvik-server: request failed: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "brenvik-server: request failed\n");
        }
        x.res = {};
        x.res.status = 500;
        x.res.SetContent(R"({"res":false,"response":"10500","message":"server error"})", "application/json");
    }

    MHD_Result Answer(MHD_Connection* connection, Exchange& x) {
        HttpResponse& res = x.res;
        if (res.status >= 400 && res.body.empty()) res.SetContent(ErrorBody(res.status), "application/json");
        MHD_Response* r = MHD_create_response_from_buffer(res.body.size(), res.body.data(), MHD_RESPMEM_MUST_COPY);
        if (!r) return MHD_NO;
        if (!res.contentType.empty()) MHD_add_response_header(r, "Content-Type", res.contentType.c_str());
        for (const auto& [name, value] : res.headers) MHD_add_response_header(r, name.c_str(), value.c_str());
        bool last = false;
        {
            std::lock_guard lock(mutex);
            last = stopping || (x.connection && x.connection->requests >= settings.keepAliveRequests);
        }
        if (last) MHD_add_response_header(r, "Connection", "close");
        MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(res.status), r);
        MHD_destroy_response(r);
        auto us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - x.start).count();
        log.Write(x.req.remoteAddr, x.req.method, x.req.path, res.status, res.body.size(), us);
        return queued;
    }

    // A request head (line and headers) must be in within headTimeoutSeconds of the connection
    // opening or the previous answer going out: a client that sends a header line now and then
    // is cut off like a silent one. Cuts off connections whose request head is late. Shutting the socket down wakes its
    // event thread, which sees the end and closes it; the socket stays open (and so cannot be
    // another's) until the close notice, which takes the same lock.
    void Reap() {
        const auto deadline = std::chrono::seconds(settings.headTimeoutSeconds);
        std::unique_lock lock(mutex);
        while (!stopped) {
            changed.wait_for(lock, std::chrono::milliseconds(250));
            const auto now = Clock::now();
            for (Connection* c : connections)
                if (!c->inRequest && !c->cutOff && c->fd >= 0 && now - c->waitingSince > deadline) {
                    ::shutdown(c->fd, SHUT_RDWR);
                    c->cutOff = true;
                }
        }
    }
};

// For "[::1]:8080" the bracket closes at index 4, so the host is "::1" and the port starts at
// index 6. Without brackets the last colon separates the two. Port 0 is accepted and later means
// any free port.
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
    // Digits and length are tested before stoi runs, so it sees 99999 at most and cannot overflow.
    if (host.empty() || port.empty() || port.find_first_not_of("0123456789") != std::string::npos ||
        port.size() > 5 || std::stoi(port) > 65535)
        throw std::invalid_argument("listen address must be HOST:PORT: " + listen);
    return {host, std::stoi(port)};
}

HttpServer::HttpServer(const ServerSettings& settings) : impl_(std::make_unique<Impl>(settings, routes_)) {}

HttpServer::~HttpServer() {
    Stop();
    if (impl_->reaper.joinable()) impl_->reaper.join();
    impl_->log.Flush();
}

bool HttpServer::tls() const { return !impl_->cert.empty(); }

void HttpServer::FlushLog() { impl_->log.Flush(); }

int HttpServer::Bind(const std::string& host, int port) {
    Impl& m = *impl_;
    // Idle connections cost a descriptor each, not a thread: take all the descriptors the
    // system allows this process (the soft limit is often 1,024).
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    const std::string where = host + ":" + std::to_string(port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    if (int e = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found); e != 0)
        throw std::runtime_error("cannot listen on " + where + ": " + gai_strerror(e));
    int fd = ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol);
    const int family = found->ai_family;
    int error = fd < 0 ? errno : 0;
    // Only SO_REUSEADDR (a restart may bind while old connections linger); never a port that
    // another server is listening on.
    int one = 1;
    if (fd >= 0) ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (fd >= 0 && ::bind(fd, found->ai_addr, found->ai_addrlen) != 0) error = errno;
    freeaddrinfo(found);
    // A deep backlog: bursts of new connections must not overflow the queue.
    if (error == 0 && ::listen(fd, 1024) != 0) error = errno;
    if (error != 0) {
        if (fd >= 0) ::close(fd);
        throw std::runtime_error("cannot listen on " + where + ": " + std::strerror(error) +
                                 (error == EADDRINUSE ? " (another program is listening there)" : ""));
    }
    sockaddr_storage bound{};
    socklen_t len = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len);
    const int boundPort = ntohs(family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                                   : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);

    // Every thread is made before the server says it listens: a refused one fails the start.
    try {
        if (!m.waiters) m.waiters = std::make_unique<WorkerPool>(static_cast<size_t>(m.settings.threads));
    } catch (...) {
        ::close(fd);
        throw;
    }
    unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_TURBO;
    if (family == AF_INET6) flags |= MHD_USE_IPv6;
    if (tls()) flags |= MHD_USE_TLS;
    // Routes run on the thread that serves their connection: the fastest way through, and a
    // route waiting for the database holds up only the few connections of that thread.
    const auto eventThreads = static_cast<unsigned>(m.settings.threads);
    std::vector<MHD_OptionItem> options = {
        {MHD_OPTION_LISTEN_SOCKET, fd, nullptr},
        {MHD_OPTION_THREAD_POOL_SIZE, static_cast<intptr_t>(eventThreads), nullptr},
        {MHD_OPTION_CONNECTION_LIMIT, 16384, nullptr},
        {MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<intptr_t>(kConnectionMemory), nullptr},
        {MHD_OPTION_CONNECTION_TIMEOUT,
         std::max({m.settings.keepAliveSeconds, m.settings.readTimeoutSeconds, m.settings.writeTimeoutSeconds}),
         nullptr},
        {MHD_OPTION_NOTIFY_COMPLETED, reinterpret_cast<intptr_t>(&Impl::Completed), &m},
        {MHD_OPTION_NOTIFY_CONNECTION, reinterpret_cast<intptr_t>(&Impl::Notify), &m},
        {MHD_OPTION_SIGPIPE_HANDLED_BY_APP, 1, nullptr},
    };
    if (tls()) {
        options.push_back({MHD_OPTION_HTTPS_MEM_KEY, 0, const_cast<char*>(m.key.c_str())});
        options.push_back({MHD_OPTION_HTTPS_MEM_CERT, 0, const_cast<char*>(m.cert.c_str())});
    }
    options.push_back({MHD_OPTION_END, 0, nullptr});
    m.daemon = MHD_start_daemon(flags, 0, &Impl::Accept, &m, &Impl::Handle, &m, MHD_OPTION_ARRAY, options.data(),
                                MHD_OPTION_END);
    if (!m.daemon) {
        ::close(fd);
        throw std::runtime_error("cannot serve on " + where + ": the " + std::to_string(m.settings.threads) +
                                 " HTTP threads could not be made" +
                                 (tls() ? ", or the TLS certificate " + m.settings.tlsCert + " or key " +
                                              m.settings.tlsKey + " cannot be used"
                                        : std::string()));
    }
    m.listenFd = fd;
    m.reaper = std::thread([&m] { m.Reap(); });
    return boundPort;
}

bool HttpServer::Serve() {
    Impl& m = *impl_;
    std::unique_lock lock(m.mutex);
    if (!m.daemon) return false;
    m.changed.wait(lock, [&] { return m.stopped; });
    lock.unlock();
    m.log.Flush();
    return true;
}

void HttpServer::Stop() {
    Impl& m = *impl_;
    {
        std::lock_guard lock(m.mutex);
        if (m.stopping) return;
        m.stopping = true;
    }
    if (m.daemon) {
        MHD_quiesce_daemon(m.daemon);  // no new connections
        ::close(m.listenFd);
        std::unique_lock lock(m.mutex);
        // Every suspended request must be back with the library before it stops.
        bool drained = m.changed.wait_for(lock, kStopGrace, [&] { return m.inFlight == 0; });
        lock.unlock();
        if (drained) MHD_stop_daemon(m.daemon);
        else std::fprintf(stderr, "brenvik-server: %d requests still running at the stop; left behind\n", m.inFlight);
    }
    {
        std::lock_guard lock(m.mutex);
        m.stopped = true;
    }
    m.changed.notify_all();
}

}  // namespace brenvik::server
