// The request runner's transport in a browser: the browser's own fetch through emscripten's
// fetch API, behind the same interface and rules as libcurl's (see web_requests.h; what both
// share is web_requests_queue.cpp). The browser runs the transfers and calls back on the
// page's one thread. The browser build compiles this file instead of web_requests.cpp
// (web/CMakeLists.txt); elsewhere it is empty.
#ifdef __EMSCRIPTEN__

#include <emscripten/fetch.h>

#include <cstring>

#include "platform/web_requests_queue.h"

namespace brenvik {

namespace {

// A request while the browser runs it.
struct Transfer {
    WebRequests* runner = nullptr;
    std::unique_ptr<WebRequests::Request> request;
    std::vector<const char*> headerPointers;  // name, value, ..., nullptr for the fetch
};

// Both outcomes of a fetch: a status below 400 with a body succeeds, anything else fails with
// "HTTP n" or the browser's reason (status 0: no answer at all).
void Finished(emscripten_fetch_t* fetch) {
    std::unique_ptr<Transfer> t(static_cast<Transfer*>(fetch->userData));
    auto result = std::make_unique<WebRequests::Result>();
    result->background = t->request->background;
    result->callback = std::move(t->request->callback);
    if (fetch->status == 0) {
        result->text = fetch->statusText[0] ? fetch->statusText : "no answer from " + RequestPath(t->request->url);
    } else if (fetch->status >= 400) {
        result->text = "HTTP " + std::to_string(fetch->status);
    } else {
        result->success = true;
        result->text.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    }
    emscripten_fetch_close(fetch);
    t->runner->Deliver(std::move(result));
}

}  // namespace

WebRequests::WebRequests() = default;
// Transfers still running keep their Transfer until the browser reports them; the runner itself
// lives until the page goes away.
WebRequests::~WebRequests() = default;

void WebRequests::StartTransfer(std::unique_ptr<Request> request) {
    auto t = std::make_unique<Transfer>();
    t->runner = this;
    t->request = std::move(request);
    const Request& r = *t->request;

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, r.method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = Finished;
    attr.onerror = Finished;
    const double total = r.totalTimeout > 0 ? r.totalTimeout : timeouts().totalSeconds;
    attr.timeoutMSecs = static_cast<unsigned long>(total * 1000);
    for (const auto& [name, value] : r.headers) {
        t->headerPointers.push_back(name.c_str());
        t->headerPointers.push_back(value.c_str());
    }
    t->headerPointers.push_back(nullptr);
    attr.requestHeaders = t->headerPointers.data();
    if (r.hasBody) {
        attr.requestData = r.body.data();
        attr.requestDataSize = r.body.size();
    }
    attr.userData = t.get();
    const std::string url = r.url;
    t.release();  // Finished takes it back
    emscripten_fetch(&attr, url.c_str());
}

// The page's one thread cannot wait: the browser delivers between frames.
bool WebRequests::WaitForCompletion(double) {
    std::lock_guard lock(mutex_);
    return !finished_.empty();
}

}  // namespace brenvik

#endif
