// The request runner in a browser: the same interface and rules as the libcurl runner (see
// web_requests.h), over the browser's own fetch through emscripten's fetch API. The browser
// runs the transfers and calls back on the page's one thread; finished requests wait in the
// same queue until the frame's Poll calls their callbacks, in completion order. The browser
// build compiles this file instead of web_requests.cpp (web/CMakeLists.txt); elsewhere it is
// empty.
#ifdef __EMSCRIPTEN__

#include <emscripten/fetch.h>

#include <cctype>
#include <cstring>

#include "platform/web_requests.h"

namespace brenvik {

struct WebRequests::Request {
    std::string method;
    std::string url;
    HeaderList headers;
    std::string body;
    double totalTimeout = 0;
    bool background = false;
    RequestCallback callback;
    std::function<void(std::unique_ptr<Result>)> deliver;  // into the runner's finished queue
    std::vector<const char*> headerPointers;  // name, value, ..., nullptr for the fetch
};

struct WebRequests::Result {
    bool success = false;
    bool background = false;
    std::string text;
    RequestCallback callback;
};

namespace {

// The path of a URL, for the sent-requests log ("http://h:1/api/x?y" -> "/api/x").
std::string PathOf(const std::string& url) {
    size_t scheme = url.find("://");
    size_t start = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    if (start == std::string::npos) return "/";
    size_t end = url.find_first_of("?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Percent-encoding of everything but the unreserved characters, as libcurl's escape does.
std::string Escape(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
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

std::unique_ptr<WebRequests>& Shared() {
    static std::unique_ptr<WebRequests> runner;
    return runner;
}

}  // namespace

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
    return runner && runner->InFlight() > 0;
}

WebRequests::WebRequests() = default;
// Transfers still running keep their Request until the browser reports them; the runner itself
// lives until the page goes away.
WebRequests::~WebRequests() = default;

void WebRequests::Get(const std::string& url, const HeaderList& headers, RequestCallback callback) {
    auto r = std::make_unique<Request>();
    r->method = "GET";
    r->url = url;
    r->headers = headers;
    r->callback = std::move(callback);
    Submit(std::move(r));
}

void WebRequests::GetWithTimeout(const std::string& url, double totalSeconds, RequestCallback callback) {
    auto r = std::make_unique<Request>();
    r->method = "GET";
    r->url = url;
    r->totalTimeout = totalSeconds;
    r->callback = std::move(callback);
    Submit(std::move(r));
}

void WebRequests::GetBackground(const std::string& url, const HeaderList& headers, double totalSeconds,
                                RequestCallback callback) {
    auto r = std::make_unique<Request>();
    r->method = "GET";
    r->url = url;
    r->headers = headers;
    r->totalTimeout = totalSeconds;
    r->background = true;
    r->callback = std::move(callback);
    Submit(std::move(r));
}

void WebRequests::Post(const std::string& url, const FormFields& form, RequestCallback callback) {
    auto r = std::make_unique<Request>();
    r->method = "POST";
    r->url = url;
    r->body = EncodeForm(form);
    r->headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    r->callback = std::move(callback);
    Submit(std::move(r));
}

void WebRequests::K_Post(const std::string& url, const std::string& jstr, RequestCallback callback) {
    auto r = std::make_unique<Request>();
    r->method = "POST";
    r->url = url;
    r->body = jstr;
    r->headers = {{"Content-Type", "application/json"}};
    r->callback = std::move(callback);
    Submit(std::move(r));
}

std::string WebRequests::EncodeForm(const FormFields& form) {
    std::string out;
    for (const auto& [name, value] : form) {
        if (!out.empty()) out += '&';
        out += Escape(name) + '=' + Escape(value);
    }
    return out;
}

namespace {

// Both outcomes of a fetch: a status below 400 with a body succeeds, anything else fails with
// "HTTP n" or the browser's reason (status 0: no answer at all).
void Finished(emscripten_fetch_t* fetch) {
    auto* request = static_cast<WebRequests::Request*>(fetch->userData);
    auto result = std::make_unique<WebRequests::Result>();
    result->background = request->background;
    result->callback = std::move(request->callback);
    if (fetch->status == 0) {
        result->text = fetch->statusText[0] ? fetch->statusText : "no answer from " + PathOf(request->url);
    } else if (fetch->status >= 400) {
        result->text = "HTTP " + std::to_string(fetch->status);
    } else {
        result->success = true;
        result->text.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    }
    request->deliver(std::move(result));
    emscripten_fetch_close(fetch);
    delete request;
}

}  // namespace

void WebRequests::Submit(std::unique_ptr<Request> request) {
    if (!request->background) ++inFlight_;
    if (offline_) {
        auto result = std::make_unique<Result>();
        result->background = request->background;
        result->text = "offline";
        result->callback = std::move(request->callback);
        finished_.push_back(std::move(result));
        return;
    }
    if (!request->background) sentLog_.push_back(request->method + " " + PathOf(request->url));

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, request->method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = Finished;
    attr.onerror = Finished;
    const double total = request->totalTimeout > 0 ? request->totalTimeout : timeouts_.totalSeconds;
    attr.timeoutMSecs = static_cast<unsigned long>(total * 1000);
    for (const auto& [name, value] : request->headers) {
        request->headerPointers.push_back(name.c_str());
        request->headerPointers.push_back(value.c_str());
    }
    request->headerPointers.push_back(nullptr);
    attr.requestHeaders = request->headerPointers.data();
    if (request->method == "POST") {
        attr.requestData = request->body.data();
        attr.requestDataSize = request->body.size();
    }
    request->deliver = [this](std::unique_ptr<Result> result) {
        finished_.push_back(std::move(result));
        if (notifyFinished_) notifyFinished_();
    };
    Request* raw = request.release();  // Finished deletes it
    attr.userData = raw;
    emscripten_fetch(&attr, raw->url.c_str());
}

void WebRequests::Poll() {
    // One result at a time: a callback may submit new requests or poll again.
    while (!finished_.empty()) {
        std::unique_ptr<Result> result = std::move(finished_.front());
        finished_.pop_front();
        if (!result->background) --inFlight_;
        if (result->callback) result->callback(result->success, result->text);
    }
}

// The page's one thread cannot wait: the browser delivers between frames.
bool WebRequests::WaitForCompletion(double) { return !finished_.empty(); }

int WebRequests::InFlight() const { return inFlight_; }
void WebRequests::SetFinishedNotifier(std::function<void()> notify) { notifyFinished_ = std::move(notify); }
void WebRequests::SetOffline(bool offline) { offline_ = offline; }
bool WebRequests::offline() const { return offline_; }
void WebRequests::SetTimeouts(RequestTimeouts timeouts) { timeouts_ = timeouts; }
RequestTimeouts WebRequests::timeouts() const { return timeouts_; }
std::vector<std::string> WebRequests::TakeSentLog() { return std::exchange(sentLog_, {}); }

}  // namespace brenvik

#endif
