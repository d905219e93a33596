// The request runner's transport on the desktop: libcurl's multi interface on one worker
// thread (see web_requests.h). What both transports share is web_requests_queue.cpp.
#include "platform/web_requests.h"

#include <curl/curl.h>

#include <chrono>

#include "platform/web_requests_queue.h"

namespace brenvik {

namespace {

// curl calls this for each piece of the body as it arrives, so the text grows over several calls.
// Returning a count other than the bytes given makes curl fail the transfer.
size_t AppendBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// Runs on the worker thread while the main thread may be reading the same fields, hence the atomic
// stores. Returning 0 lets the transfer go on.
int ReportProgress(void* user, curl_off_t downTotal, curl_off_t downNow, curl_off_t, curl_off_t) {
    auto* progress = static_cast<TransferProgress*>(user);
    progress->total.store(static_cast<long long>(downTotal));
    progress->received.store(static_cast<long long>(downNow));
    return 0;
}

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

// A request while curl runs it; owned by the worker.
struct Transfer {
    std::unique_ptr<WebRequests::Request> request;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string response;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The easy handle goes first because it still points at the header list; the buffers and the
    // request's body are members and outlive this block. The handle must have left the multi
    // handle by then.
    ~Transfer() {
        curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
    }
};

std::unique_ptr<Transfer> StartEasy(std::unique_ptr<WebRequests::Request> r, const RequestTimeouts& limits) {
    auto t = std::make_unique<Transfer>();
    CURL* easy = curl_easy_init();
    t->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, r->url.c_str());
    // Leads WorkerLoop from a finished easy handle back to its Transfer. The address stays good
    // when the owning pointer moves into the vector.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t->response);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
    // Keeps curl from using signals for its timeouts, which would not suit a worker thread.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectSeconds * 1000));
    // A positive limit on the request wins; zero or less takes the shared one, so the default 30 s
    // reaches curl as 30000 ms.
    double total = r->totalTimeout > 0 ? r->totalTimeout : limits.totalSeconds;
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(total * 1000));
    for (const auto& [name, value] : r->headers) {
        std::string line = name + ": " + value;
        // curl copies the line, so the local string may go, but it does not copy the list, which
        // has to last as long as the handle.
        t->headerList = curl_slist_append(t->headerList, line.c_str());
    }
    if (r->progress) {
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &ReportProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, r->progress.get());
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    }
    // No "Expect: 100-continue" round trip for larger bodies.
    t->headerList = curl_slist_append(t->headerList, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headerList);
    if (r->hasBody) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // curl keeps this pointer and does not copy the bytes. Moving r below hands over ownership
        // only: the Request and its body stay at the same address until the Transfer is destroyed.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r->body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r->body.size()));
    }
    t->request = std::move(r);
    return t;
}

// A status below 400 with a body succeeds; else curl's message or "HTTP n".
std::unique_ptr<WebRequests::Result> Outcome(Transfer& t, CURLcode code) {
    auto result = std::make_unique<WebRequests::Result>();
    result->background = t.request->background;
    result->callback = std::move(t.request->callback);
    if (code != CURLE_OK) {
        // curl may leave the buffer empty; the general text for the code is used then.
        result->text = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
        return result;
    }
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 400) {
        result->text = "HTTP " + std::to_string(status);
    } else {
        result->success = true;
        result->text = std::move(t.response);
    }
    return result;
}

}  // namespace

WebRequests::WebRequests() {
    // A function static, so curl's global set-up runs once, before the first handle is made,
    // however many runners there are.
    static CurlGlobal global;
    multi_ = curl_multi_init();
    // One connection per host is enough for the game and lets requests queue on a kept-alive
    // connection instead of opening new ones (each new TLS connection costs a handshake).
    curl_multi_setopt(static_cast<CURLM*>(multi_), CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
    // Started last because WorkerLoop reads multi_ as soon as it runs.
    worker_ = std::thread([this] { WorkerLoop(); });
}

WebRequests::~WebRequests() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Cuts short the worker's wait in curl_multi_poll. The join must come before the clean-up,
    // since the worker uses the multi handle until it returns.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    if (worker_.joinable()) worker_.join();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void WebRequests::StartTransfer(std::unique_ptr<Request> request) {
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(request));
    }
    // A wake-up sent while the worker is busy is kept for its next curl_multi_poll, so a request
    // queued just after the worker emptied pending_ does not wait out the poll.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

bool WebRequests::WaitForCompletion(double seconds) {
    std::unique_lock lock(mutex_);
    return finishedCv_.wait_for(lock, std::chrono::duration<double>(seconds),
                                [this] { return !finished_.empty(); });
}

void WebRequests::WorkerLoop() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    std::vector<std::unique_ptr<Transfer>> running;
    for (;;) {
        std::deque<std::unique_ptr<Request>> fresh;
        RequestTimeouts limits;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            // Takes the whole queue at once so the lock is free while curl works. The limits are
            // copied with it, so SetTimeouts affects only requests picked up later.
            fresh.swap(pending_);
            limits = timeouts_;
        }
        for (auto& r : fresh) {
            running.push_back(StartEasy(std::move(r), limits));
            curl_multi_add_handle(multi, running.back()->easy);
        }

        int active = 0;
        curl_multi_perform(multi, &active);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* raw = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
            // The outcome is read first because removing the handle invalidates msg. Removal in
            // turn precedes the erase, which destroys the Transfer and its easy handle.
            auto result = Outcome(*raw, msg->data.result);
            curl_multi_remove_handle(multi, raw->easy);
            for (auto it = running.begin(); it != running.end(); ++it) {
                if (it->get() == raw) {
                    running.erase(it);
                    break;
                }
            }
            Deliver(std::move(result));
        }
        // Sleeps until a socket is ready, a wake-up comes or 1000 ms pass; curl may ask to return
        // sooner for its own timers.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // The process is ending: abandon what is still in flight.
    for (auto& t : running) curl_multi_remove_handle(multi, t->easy);
}

}  // namespace brenvik
