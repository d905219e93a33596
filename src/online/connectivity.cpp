/*
 * Reports through the callback, before returning when no request can be made and otherwise when
 * the request ends.
 */
#include "online/connectivity.h"

#include "online/web_url.h"
#include "platform/web_requests.h"

namespace brenvik {

void checkInternetConnection(std::function<void(bool connected)> callback) {
    WebRequests& web = WebRequests::Instance();
    if (WebUrl::connectivityTestUrl.empty() || web.offline()) {
        // An empty callback is allowed, so it is tested here and again when the answer arrives.
        if (callback) callback(false);
        return;
    }
    web.GetWithTimeout(WebUrl::connectivityTestUrl, kConnectivityTimeoutSeconds,
                       [callback = std::move(callback)](bool ok, const std::string&) {
                           if (callback) callback(ok);
                       });
}

}  // namespace brenvik
