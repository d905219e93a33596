#include "platform/web_requests.h"

#include <curl/curl.h>

#include <chrono>

#include "platform/log.h"

namespace brenvik {

struct WebRequests::Request {
    std::string method;  // "GET" or "POST"
    std::string url;
    HeaderList headers;
    std::string body;
    bool hasBody = false;
    double totalTimeout = 0;  // 0: the runner's
    bool background = false;
    RequestCallback callback;
    // Owned by the worker while the transfer runs.
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string response;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

struct WebRequests::Result {
    bool success = false;
    bool background = false;
    std::string text;
    RequestCallback callback;
};

namespace {

size_t AppendBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// The path of a URL, for the sent-requests log ("http://h:1/api/x?y" -> "/api/x").
std::string PathOf(const std::string& url) {
    size_t scheme = url.find("://");
    size_t start = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    if (start == std::string::npos) return "/";
    size_t end = url.find_first_of("?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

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

WebRequests::WebRequests() {
    static CurlGlobal global;
    multi_ = curl_multi_init();
    // One connection per host is enough for the game and lets requests queue on a kept-alive
    // connection instead of opening new ones (each new TLS connection costs a handshake).
    curl_multi_setopt(static_cast<CURLM*>(multi_), CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
    worker_ = std::thread([this] { WorkerLoop(); });
}

WebRequests::~WebRequests() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    if (worker_.joinable()) worker_.join();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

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
    r->hasBody = true;
    r->headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    r->callback = std::move(callback);
    Submit(std::move(r));
}

void WebRequests::K_Post(const std::string& url, const std::string& jstr, RequestCallback callback) {
    auto r = std::make_unique<Request>();
    r->method = "POST";
    r->url = url;
    r->body = jstr;
    r->hasBody = true;
    r->headers = {{"Content-Type", "application/json"}};
    r->callback = std::move(callback);
    Submit(std::move(r));
}

std::string WebRequests::EncodeForm(const FormFields& form) {
    std::string out;
    for (const auto& [name, value] : form) {
        if (!out.empty()) out += '&';
        char* n = curl_easy_escape(nullptr, name.data(), static_cast<int>(name.size()));
        char* v = curl_easy_escape(nullptr, value.data(), static_cast<int>(value.size()));
        out += n ? n : "";
        out += '=';
        out += v ? v : "";
        curl_free(n);
        curl_free(v);
    }
    return out;
}

void WebRequests::Submit(std::unique_ptr<Request> request) {
    {
        std::lock_guard lock(mutex_);
        if (!request->background) ++inFlight_;
        if (offline_) {
            auto result = std::make_unique<Result>();
            result->background = request->background;
            result->text = "offline";
            result->callback = std::move(request->callback);
            finished_.push_back(std::move(result));
            finishedCv_.notify_all();
            return;
        }
        if (!request->background) sentLog_.push_back(request->method + " " + PathOf(request->url));
        pending_.push_back(std::move(request));
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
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
            if (!result->background) --inFlight_;
        }
        if (result->callback) result->callback(result->success, result->text);
    }
}

bool WebRequests::WaitForCompletion(double seconds) {
    std::unique_lock lock(mutex_);
    return finishedCv_.wait_for(lock, std::chrono::duration<double>(seconds),
                                [this] { return !finished_.empty(); });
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
    return std::exchange(sentLog_, {});
}

void WebRequests::WorkerLoop() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    std::vector<std::unique_ptr<Request>> running;
    for (;;) {
        std::deque<std::unique_ptr<Request>> fresh;
        RequestTimeouts limits;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            fresh.swap(pending_);
            limits = timeouts_;
        }
        for (auto& r : fresh) {
            CURL* easy = curl_easy_init();
            r->easy = easy;
            curl_easy_setopt(easy, CURLOPT_URL, r->url.c_str());
            curl_easy_setopt(easy, CURLOPT_PRIVATE, r.get());
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendBody);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, &r->response);
            curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, r->errorBuffer);
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
            curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                             static_cast<long>(limits.connectSeconds * 1000));
            double total = r->totalTimeout > 0 ? r->totalTimeout : limits.totalSeconds;
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(total * 1000));
            for (const auto& [name, value] : r->headers) {
                std::string line = name + ": " + value;
                r->headerList = curl_slist_append(r->headerList, line.c_str());
            }
            // No "Expect: 100-continue" round trip for larger bodies.
            r->headerList = curl_slist_append(r->headerList, "Expect:");
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, r->headerList);
            if (r->hasBody) {
                curl_easy_setopt(easy, CURLOPT_POST, 1L);
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r->body.data());
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r->body.size()));
            }
            curl_multi_add_handle(multi, easy);
            running.push_back(std::move(r));
        }

        int active = 0;
        curl_multi_perform(multi, &active);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            Request* raw = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &raw);
            auto result = std::make_unique<Result>();
            result->background = raw->background;
            if (msg->data.result != CURLE_OK) {
                result->text = raw->errorBuffer[0] ? raw->errorBuffer : curl_easy_strerror(msg->data.result);
            } else {
                long status = 0;
                curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
                if (status >= 400) {
                    result->text = "HTTP " + std::to_string(status);
                } else {
                    result->success = true;
                    result->text = std::move(raw->response);
                }
            }
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
            curl_slist_free_all(raw->headerList);
            result->callback = std::move(raw->callback);
            for (auto it = running.begin(); it != running.end(); ++it) {
                if (it->get() == raw) {
                    running.erase(it);
                    break;
                }
            }
            std::function<void()> notify;
            {
                std::lock_guard lock(mutex_);
                finished_.push_back(std::move(result));
                finishedCv_.notify_all();
                notify = notifyFinished_;
            }
            if (notify) notify();
        }
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // The process is ending: abandon what is still in flight.
    for (auto& r : running) {
        curl_multi_remove_handle(multi, r->easy);
        curl_easy_cleanup(r->easy);
        curl_slist_free_all(r->headerList);
    }
}

}  // namespace brenvik
