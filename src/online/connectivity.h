#pragma once
// The connectivity check of the game and UI controllers: a GET of the connectivity-test URL
// that reports connected exactly when it ends without an error. It gives up after 5 seconds,
// and reports false at once when the game is offline or has no server settings.
#include <functional>

namespace brenvik {

inline constexpr double kConnectivityTimeoutSeconds = 5;

void checkInternetConnection(std::function<void(bool connected)> callback);

}  // namespace brenvik
