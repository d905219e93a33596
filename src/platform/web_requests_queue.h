#pragma once
// What the two request runners share (web_requests.cpp over libcurl, web_requests_fetch.cpp
// over the browser's fetch): a request as the game asked for it and its outcome as the
// callback gets it. The rest that is the same in both (the request forms, the offline rule,
// the sent log, the finished queue and its completion order) is web_requests_queue.cpp.
#include <memory>
#include <string>

#include "platform/web_requests.h"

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
    // Filled as the body arrives, where the transport can tell; may be null.
    std::shared_ptr<TransferProgress> progress;
};

struct WebRequests::Result {
    bool success = false;
    bool background = false;
    std::string text;
    RequestCallback callback;
};

// The path of a URL, for the sent-requests log and error texts ("http://h:1/api/x?y" -> "/api/x").
std::string RequestPath(const std::string& url);

}  // namespace brenvik
