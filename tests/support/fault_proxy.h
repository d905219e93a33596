#pragma once
// A proxy that breaks the network on purpose: it listens on a free loopback port, forwards every request to a real brenvik-server, and does to the
// requests of chosen paths what a bad network does: waits, answers a status or body of its
// own (an error page, a captive portal's HTML), fails the first N, cuts an answer short, or
// never answers at all.
//
// Faults can be changed between the game's runs; each fault counts the requests it applied
// to, so "the first N" starts again when the faults are set again.
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
struct Request;
struct Response;
class Server;
}  // namespace httplib

namespace brenvik::test {

// What the proxy does to the requests of one path.
struct Fault {
    std::string path;            // exact request path ("/api/getProgress")
    int first = 0;               // only the first N requests of the path; 0 for every one
    double delaySeconds = 0;     // wait this long first (then the rest of the fault, or forward)
    int status = 0;              // answer this status with body instead of forwarding
    std::string body;            // the answer's body (status 0 with a body: 200)
    std::string contentType = "application/json";
    long truncateAt = -1;        // forward, then send only this many bytes of the answer and drop
    bool hang = false;           // never answer (until the proxy stops)

    // The common faults by name.
    static Fault Delay(std::string path, double seconds, int first = 0);
    static Fault Answer(std::string path, int status, std::string body, int first = 0);
    static Fault Html(std::string path, int first = 0);  // 200 with a web page, as a captive portal
    static Fault FailFirst(std::string path, int n, int status = 503);
    static Fault Truncate(std::string path, long bytes, int first = 0);
    static Fault Hang(std::string path, int first = 0);
};

class FaultProxy {
public:
    // Forwards to the server at upstreamHost:upstreamPort; listens at once.
    FaultProxy(std::string upstreamHost, int upstreamPort);
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    // Replaces the faults (an empty list forwards everything untouched).
    void SetFaults(std::vector<Fault> faults);
    // Requests that arrived on path since the proxy started.
    int Count(const std::string& path) const;
    // "METHOD path STATUS" of every request answered or dropped ("-" for no answer), in order.
    std::vector<std::string> Log() const;

    int port() const { return port_; }
    // "http://127.0.0.1:PORT"
    std::string Base() const;

    // Writes a client.json that sends the game through this proxy: upstreamClientJson's
    // addresses with the proxy's host and port (the push long poll stays direct), and the keys
    // of extra (an object in JSON text, such as short time-outs) on top. False on failure.
    bool WriteClientJson(const std::string& upstreamClientJson, const std::string& out,
                         const std::string& extra = "{}") const;

    // Unblocks hanging requests and stops listening (the destructor does so too).
    void Stop();

private:
    struct Rule {
        Fault fault;
        int applied = 0;
    };
    void Handle(const httplib::Request& req, httplib::Response& res);
    // The fault to apply to this request of path, counted; nullptr to forward it untouched.
    const Fault* Take(const std::string& path);
    void Forward(const httplib::Request& req, httplib::Response& res) const;
    void Note(const httplib::Request& req, const std::string& outcome);

    std::string upstreamHost_;
    int upstreamPort_;
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    std::vector<Rule> rules_;
    std::map<std::string, int> counts_;
    std::vector<std::string> log_;
};

}  // namespace brenvik::test
