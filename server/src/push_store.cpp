#include "push_store.h"

#include "crypto.h"

namespace brenvik::server {

Migration PushStore::Schema() {
    return {"push",
            {R"(CREATE TABLE push_devices (device_id TEXT PRIMARY KEY, token TEXT NOT NULL,
                  email TEXT NOT NULL, geo TEXT NOT NULL, updated_at BIGINT NOT NULL);
                CREATE INDEX push_devices_token ON push_devices (token);
                CREATE TABLE push_messages (id {id}, token TEXT NOT NULL, title TEXT NOT NULL,
                  body TEXT NOT NULL, created_at BIGINT NOT NULL, expires_at BIGINT NOT NULL);
                CREATE INDEX push_messages_token ON push_messages (token, id))",
             R"(CREATE INDEX push_messages_expiry ON push_messages (expires_at))",
             // The SHA-256 of the secret the device gave at its first registration ('' for
             // devices that never gave one).
             R"(ALTER TABLE push_devices ADD COLUMN secret_hash TEXT NOT NULL DEFAULT '')"}};
}

void PushStore::SetToken(const std::string& deviceId, const std::string& token,
                         const std::string& email, const std::string& geo) {
    db_.Query(
        "INSERT INTO push_devices (device_id, token, email, geo, updated_at) VALUES (?, ?, ?, ?, ?) "
        // A device bound to a secret keeps the token it registered: naming its id is not
        // enough to point its messages elsewhere.
        "ON CONFLICT (device_id) DO UPDATE SET token = CASE WHEN push_devices.secret_hash = '' "
        "THEN excluded.token ELSE push_devices.token END, email = excluded.email, "
        "geo = excluded.geo, updated_at = excluded.updated_at",
        {deviceId, token, email, geo, clock_()});
}

std::optional<std::string> PushStore::Register(const std::string& deviceId, const std::string& secret) {
    const std::string hash = secret.empty() ? "" : Sha256Hex(secret);
    std::optional<std::string> token;
    db_.Transact([&](Session& s) {
        Rows r = s.Query("SELECT token, secret_hash FROM push_devices WHERE device_id = ?", {deviceId});
        if (r.empty()) {
            token = "bp-" + HexEncode(RandomBytes(16));
            s.Query("INSERT INTO push_devices (device_id, token, email, geo, updated_at, secret_hash) "
                    "VALUES (?, ?, '', '', ?, ?)",
                    {deviceId, *token, clock_(), hash});
            return;
        }
        const std::string known = r[0].Text(0), bound = r[0].Text(1);
        if (!bound.empty()) {
            if (hash == bound) token = known;
            return;
        }
        if (hash.empty()) {  // a game from before device secrets
            token = known;
            return;
        }
        // The first registration with a secret binds the device, under a fresh token: the old
        // one may have been set by anyone who named the id. Waiting messages move with it.
        token = "bp-" + HexEncode(RandomBytes(16));
        s.Query("UPDATE push_devices SET token = ?, secret_hash = ?, updated_at = ? WHERE device_id = ?",
                {*token, hash, clock_(), deviceId});
        s.Query("UPDATE push_messages SET token = ? WHERE token = ?", {*token, known});
    });
    return token;
}

std::optional<std::string> PushStore::TokenOfDevice(const std::string& deviceId) {
    Rows r = db_.Query("SELECT token FROM push_devices WHERE device_id = ?", {deviceId});
    if (r.empty()) return std::nullopt;
    return r[0].Text(0);
}

std::vector<PushDevice> PushStore::Devices(int limit) {
    std::vector<PushDevice> out;
    for (const Row& r : db_.Query(
             "SELECT device_id, token, geo, updated_at FROM push_devices "
             "ORDER BY updated_at DESC, device_id LIMIT ?",
             {limit}))
        out.push_back({r.Text(0), r.Text(1), r.Text(2), r.Int(3)});
    return out;
}

// The row is inserted before the generation changes, so a thread woken by it finds the message.
// Returns the new message's id.
long long PushStore::Queue(const std::string& token, const std::string& title,
                           const std::string& body, long long ttlSeconds) {
    const long long now = clock_();
    Rows r = db_.Query(
        "INSERT INTO push_messages (token, title, body, created_at, expires_at) "
        "VALUES (?, ?, ?, ?, ?) RETURNING id",
        {token, title, body, now, now + ttlSeconds});
    {
        std::lock_guard lock(mutex_);
        ++generation_;
    }
    queued_.notify_all();
    return r.empty() ? 0 : r[0].Int(0);
}

// For ids 5, 6 and 7 with acknowledged 6, it deletes 5 and 6 and returns 7. Returned messages stay
// stored until a later call acknowledges them or they expire, so an answer lost on the way is
// delivered again.
std::vector<PushMessage> PushStore::Pending(const std::string& token, long long acknowledged) {
    const long long now = clock_();
    std::vector<PushMessage> out;
    db_.Transact([&](Session& s) {
        s.Query("DELETE FROM push_messages WHERE token = ? AND (id <= ? OR expires_at <= ?)",
                {token, acknowledged, now});
        for (const Row& r : s.Query(
                 "SELECT id, title, body, expires_at FROM push_messages WHERE token = ? "
                 "ORDER BY id",
                 {token}))
            out.push_back({r.Int(0), r.Text(1), r.Text(2), r.Int(3)});
    });
    return out;
}

long long PushStore::DeleteExpired() {
    return static_cast<long long>(
        db_.Query("DELETE FROM push_messages WHERE expires_at <= ? RETURNING id", {clock_()}).size());
}

// Compares a counter instead of clearing a flag, so one queued message can release several waiters
// and a spurious wake-up goes back to sleep. A message for another token also ends the wait, so
// the caller must check Pending again.
void PushStore::WaitForQueue(std::chrono::steady_clock::time_point until) {
    std::unique_lock lock(mutex_);
    long long seen = generation_;
    queued_.wait_until(lock, until, [&] { return generation_ != seen || stopping_; });
}

void PushStore::StopWaits() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that a waiter about to sleep can't miss it. It is never cleared.
        stopping_ = true;
    }
    queued_.notify_all();
}

bool PushStore::stopping() {
    std::lock_guard lock(mutex_);
    return stopping_;
}

}  // namespace brenvik::server
