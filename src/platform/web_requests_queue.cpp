// The part of the request runner that does not depend on how bytes travel: both runners
// (libcurl's and the browser's) build requests here, refuse them here while offline, and hand
// what finished to the same queue, whose callbacks Poll calls in completion order. Each
// transport supplies StartTransfer and, when a transfer ends, calls Deliver.
#include "platform/web_requests_queue.h"

#include <cctype>

#include "platform/bounded_list.h"

namespace brenvik {

namespace {

// Stays null until Instance fills it, so PollShared and SharedBusy can look for a runner without
// making one.
std::unique_ptr<WebRequests>& Shared() {
    static std::unique_ptr<WebRequests> runner;
    return runner;
}

// Percent-encoding of everything but the unreserved characters (RFC 3986).
std::string Escape(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Taking bytes as unsigned keeps those above 0x7F from turning negative, which isalnum and the
    // table index both need. A space, 0x20, gives the digits 2 and 0, so "%20".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::unique_ptr<WebRequests::Request> MakeRequest(const char* method, const std::string& url,
                                                  RequestCallback callback) {
    auto r = std::make_unique<WebRequests::Request>();
    r->method = method;
    r->url = url;
    r->callback = std::move(callback);
    return r;
}

}  // namespace

std::string RequestPath(const std::string& url) {
    size_t scheme = url.find("://");
    size_t start = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    if (start == std::string::npos) return "/";
    size_t end = url.find_first_of("?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

WebRequests& WebRequests::Instance() {
    auto& runner = Shared();
    if (!runner) runner = std::make_unique<WebRequests>();
    return *runner;
}

void WebRequests::PollShared() {
    if (auto& runner = Shared()) runner->Poll();
}

bool WebRequests::SharedBusy() {
    auto& runner = Shared();
    // False as well when only background requests are outstanding, since InFlight does not count
    // them.
    return runner && runner->InFlight() > 0;
}

void WebRequests::Get(const std::string& url, const HeaderList& headers, RequestCallback callback) {
    auto r = MakeRequest("GET", url, std::move(callback));
    r->headers = headers;
    Submit(std::move(r));
}

void WebRequests::Get(const std::string& url, const HeaderList& headers, RequestCallback callback,
                      std::shared_ptr<TransferProgress> progress) {
    // A transport that cannot report on the way still counts the whole body once it is in.
    auto r = MakeRequest("GET", url, [progress, callback = std::move(callback)](bool ok, const std::string& text) {
        // Runs from Poll, before the caller's callback, so that callback already finds both
        // numbers equal to the body's size. A failed request leaves them as they were.
        if (progress && ok) progress->received = progress->total = static_cast<long long>(text.size());
        if (callback) callback(ok, text);
    });
    r->headers = headers;
    // The callback above holds its own copy of the pointer, so this one can be moved. When it is
    // null, libcurl's transport sets up no progress reports.
    r->progress = std::move(progress);
    Submit(std::move(r));
}

void WebRequests::GetWithTimeout(const std::string& url, double totalSeconds, RequestCallback callback) {
    auto r = MakeRequest("GET", url, std::move(callback));
    // Zero or less does not mean unlimited: the transports then use the shared total timeout.
    r->totalTimeout = totalSeconds;
    Submit(std::move(r));
}

void WebRequests::GetBackground(const std::string& url, const HeaderList& headers, double totalSeconds,
                                RequestCallback callback) {
    auto r = MakeRequest("GET", url, std::move(callback));
    r->headers = headers;
    r->totalTimeout = totalSeconds;
    // Keeps the request out of the in-flight count and the sent log; its callback still runs from
    // Poll like the others.
    r->background = true;
    Submit(std::move(r));
}

void WebRequests::Post(const std::string& url, const FormFields& form, RequestCallback callback) {
    auto r = MakeRequest("POST", url, std::move(callback));
    r->body = EncodeForm(form);
    r->hasBody = true;
    r->headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    Submit(std::move(r));
}

void WebRequests::K_Post(const std::string& url, const std::string& jstr, RequestCallback callback) {
    auto r = MakeRequest("POST", url, std::move(callback));
    r->body = jstr;
    r->hasBody = true;
    r->headers = {{"Content-Type", "application/json"}};
    Submit(std::move(r));
}

std::string WebRequests::EncodeForm(const FormFields& form) {
    std::string out;
    for (const auto& [name, value] : form) {
        // Each pair adds at least "=", so a non-empty string means that a pair came before.
        if (!out.empty()) out += '&';
        out += Escape(name) + '=' + Escape(value);
    }
    return out;
}

void WebRequests::Submit(std::unique_ptr<Request> request) {
    bool refused = false;
    {
        std::lock_guard lock(mutex_);
        if (!request->background) ++inFlight_;
        refused = offline_;
        if (!refused && !request->background) AppendBounded(sentLog_, request->method + " " + RequestPath(request->url));
    }
    if (!refused) {
        StartTransfer(std::move(request));
        return;
    }
    auto result = std::make_unique<Result>();
    result->background = request->background;
    result->text = "offline";
    result->callback = std::move(request->callback);
    Deliver(std::move(result));
}

void WebRequests::Deliver(std::unique_ptr<Result> result) {
    std::function<void()> notify;
    {
        std::lock_guard lock(mutex_);
        finished_.push_back(std::move(result));
        finishedCv_.notify_all();
        // Copied under the lock and called after it, so the notifier may use the runner without
        // deadlock and SetFinishedNotifier may replace it meanwhile. For a refused request it runs
        // on the submitting thread.
        notify = notifyFinished_;
    }
    if (notify) notify();
}

void WebRequests::Poll() {
    // One result at a time: a callback may submit new requests or poll again.
    for (;;) {
        std::unique_ptr<Result> result;
        {
            std::lock_guard lock(mutex_);
            if (finished_.empty()) return;
            result = std::move(finished_.front());
            finished_.pop_front();
            // Lowered before the callback runs, so a callback that asks InFlight does not find its
            // own request counted.
            if (!result->background) --inFlight_;
        }
        // The lock is free here, since callbacks may call Submit, which takes it. A request
        // refused from inside a callback joins finished_ at once and is reported by this same
        // loop.
        if (result->callback) result->callback(result->success, result->text);
    }
}

int WebRequests::InFlight() const {
    std::lock_guard lock(mutex_);
    return inFlight_;
}

void WebRequests::SetFinishedNotifier(std::function<void()> notify) {
    std::lock_guard lock(mutex_);
    notifyFinished_ = std::move(notify);
}

void WebRequests::SetOffline(bool offline) {
    std::lock_guard lock(mutex_);
    // Looked at only in Submit, so transfers already started carry on and still report their real
    // outcome.
    offline_ = offline;
}

bool WebRequests::offline() const {
    std::lock_guard lock(mutex_);
    return offline_;
}

void WebRequests::SetTimeouts(RequestTimeouts timeouts) {
    std::lock_guard lock(mutex_);
    timeouts_ = timeouts;
}

RequestTimeouts WebRequests::timeouts() const {
    std::lock_guard lock(mutex_);
    return timeouts_;
}

std::vector<std::string> WebRequests::TakeSentLog() {
    std::lock_guard lock(mutex_);
    // Hands over the list and leaves an empty one in a single locked step, so no entry is lost or
    // returned twice.
    return std::exchange(sentLog_, {});
}

}  // namespace brenvik
