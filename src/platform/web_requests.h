#pragma once
// The request runner: every HTTP exchange of the game goes through it.
//
// Transfers run on one worker thread over libcurl's multi interface, so neither a slow server
// nor the TLS set-up of a new connection ever blocks a frame; the multi handle keeps
// connections alive for reuse. Finished requests wait in a queue until the main thread calls
// Poll (the engine does so at the start of every frame), which calls their callbacks there, in
// completion order, one after another.
//
// A request succeeds when the transfer completed and the server answered with a status below
// 400; the callback then gets (true, body). Otherwise it gets (false, error text): curl's
// message, or "HTTP 500" and the like. TLS peers are verified. Every request has a connect
// timeout and a whole-request timeout (10 s and 30 s unless set otherwise) so that a hung
// server cannot hang a feature for ever.
//
// While offline (the default until SetOffline(false)), nothing is sent: each request fails
// with "offline" at the next Poll.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace brenvik {

// Every network operation reports through one of these: (success, body or error text).
using RequestCallback = std::function<void(bool success, const std::string& text)>;
using HeaderList = std::vector<std::pair<std::string, std::string>>;
using FormFields = std::vector<std::pair<std::string, std::string>>;

// How far a download has come: written by the transfer as bytes arrive, read by the main thread
// to show progress. total stays 0 while the size is unknown.
struct TransferProgress {
    std::atomic<long long> received{0};
    std::atomic<long long> total{0};
};

struct RequestTimeouts {
    double connectSeconds = 10;
    double totalSeconds = 30;
};

class WebRequests {
public:
    // The process-wide runner, made on first use; it lives until the process ends.
    static WebRequests& Instance();
    // Polls the runner if it has been made (the engine's per-frame hook).
    static void PollShared();
    // True when the runner exists and has requests that have not reported yet.
    static bool SharedBusy();

    WebRequests();
    ~WebRequests();
    WebRequests(const WebRequests&) = delete;
    WebRequests& operator=(const WebRequests&) = delete;

    // GET url; every header pair is sent as a request header.
    void Get(const std::string& url, const HeaderList& headers, RequestCallback callback);
    // The same, reporting into progress as the body arrives (a long download).
    void Get(const std::string& url, const HeaderList& headers, RequestCallback callback,
             std::shared_ptr<TransferProgress> progress);
    // POST url with an application/x-www-form-urlencoded body, fields in the given order.
    void Post(const std::string& url, const FormFields& form, RequestCallback callback);
    // POST url with the JSON text as body and the single added header Content-Type:
    // application/json.
    void K_Post(const std::string& url, const std::string& jstr, RequestCallback callback);
    // GET url with a timeout of its own (the connectivity check gives up sooner).
    void GetWithTimeout(const std::string& url, double totalSeconds, RequestCallback callback);
    // A long-lived GET (a long poll) that does not count as work in flight: it does not keep
    // the frame loop awake, and a headless run does not wait for it.
    void GetBackground(const std::string& url, const HeaderList& headers, double totalSeconds,
                       RequestCallback callback);

    // Calls the callbacks of finished requests, in completion order. Main thread only.
    void Poll();
    // Waits up to seconds of real time for a request to finish (without calling callbacks);
    // true when one is ready. Lets a headless run keep pace with the network.
    bool WaitForCompletion(double seconds);
    // Requests sent or queued whose callbacks have not run yet (background ones excluded).
    int InFlight() const;

    // Called on the worker thread each time a request finishes (the window's loop uses it to
    // wake from its sleep: Engine::WakeUp).
    void SetFinishedNotifier(std::function<void()> notify);

    void SetOffline(bool offline);
    bool offline() const;
    void SetTimeouts(RequestTimeouts timeouts);
    RequestTimeouts timeouts() const;

    // "METHOD path" of every request sent (not those refused while offline, nor background
    // ones), oldest first;
    // TakeSentLog empties the list.
    std::vector<std::string> TakeSentLog();

    // Form encoding as sent by Post ("a=1&b=x%20y"); exposed for tests.
    static std::string EncodeForm(const FormFields& form);

    // The transports' side (web_requests_queue.h): a finished request's outcome joins the
    // queue Poll empties; the notifier is called.
    struct Request;
    struct Result;
    void Deliver(std::unique_ptr<Result> result);

private:
    // Refuses the request while offline, else logs it and starts its transfer.
    void Submit(std::unique_ptr<Request> request);
    // The transport: libcurl's worker (web_requests.cpp) or the browser's fetch
    // (web_requests_fetch.cpp).
    void StartTransfer(std::unique_ptr<Request> request);
    void WorkerLoop();

    mutable std::mutex mutex_;
    std::condition_variable finishedCv_;
    std::deque<std::unique_ptr<Request>> pending_;   // libcurl's: submitted, not yet handed to curl
    std::deque<std::unique_ptr<Result>> finished_;   // done, callbacks not yet called
    std::vector<std::string> sentLog_;
    int inFlight_ = 0;  // not counting background requests
    bool offline_ = true;
    bool stopping_ = false;
    RequestTimeouts timeouts_;
    std::function<void()> notifyFinished_;
    void* multi_ = nullptr;  // libcurl's CURLM*
    std::thread worker_;     // libcurl's transfers
};

}  // namespace brenvik
