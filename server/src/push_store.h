#pragma once
// Push tokens of devices (from setTkn) and the messages waiting for them. A message waits for
// an offline device until it expires; a device acknowledges what it has by the id it polls
// after, and acknowledged messages are deleted.
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "clock.h"
#include "database.h"
#include "migrations.h"

namespace brenvik::server {

struct PushMessage {
    long long id = 0;
    std::string title, body;
    long long expiresAt = 0;
};

struct PushDevice {
    std::string deviceId, token, geo;
    long long updatedAt = 0;
};

class PushStore {
public:
    PushStore(Database& db, Clock clock) : db_(db), clock_(std::move(clock)) {}
    static Migration Schema();

    void SetToken(const std::string& deviceId, const std::string& token,
                  const std::string& email, const std::string& geo);
    std::optional<std::string> TokenOfDevice(const std::string& deviceId);
    // The device's push token, made on its first registration. A device that gave a secret
    // then is answered only with that secret again; nullopt when the secret does not match.
    std::optional<std::string> Register(const std::string& deviceId, const std::string& secret);
    std::vector<PushDevice> Devices(int limit);

    long long Queue(const std::string& token, const std::string& title, const std::string& body,
                    long long ttlSeconds);
    // Deletes the token's messages up to `acknowledged`, and expired ones; returns the rest.
    std::vector<PushMessage> Pending(const std::string& token, long long acknowledged);

    // Deletes expired messages of every device (housekeeping); returns how many.
    long long DeleteExpired();

    // Blocks up to the deadline or until a message is queued through this process.
    void WaitForQueue(std::chrono::steady_clock::time_point until);
    // Ends every wait at once and makes later ones return immediately (server stopping).
    void StopWaits();
    bool stopping();

private:
    Database& db_;
    Clock clock_;
    std::mutex mutex_;
    std::condition_variable queued_;
    long long generation_ = 0;
    bool stopping_ = false;
};

}  // namespace brenvik::server
