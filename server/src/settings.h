#pragma once
// The server's settings: DIR/server.json, written with every option and fresh keys on the
// first start in an empty folder. server/README.md documents each option.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace brenvik::server {

struct GeoRule {
    std::string range;    // "203.0.113.0/24", "2001:db8::/32" or "10.0.0.1-10.0.0.99"
    std::string country;  // two letters
};

struct ServerSettings {
    std::filesystem::path dataDir;

    std::string listen = "127.0.0.1:8080";
    std::string publicUrl;  // base URL written into client.json; "" derives it from listen
    std::string ivKey;      // 32 printable characters: the AES key of every credential
    std::string pwdKey;     // 6 printable characters inside the sign-in plaintext

    std::string database;   // "" is DIR/brenvik.sqlite; or "postgresql://..."
    int databaseConnections = 32;
    std::string sqliteSynchronous = "NORMAL";

    int threads = 256;  // request workers; each running request and each waiting push poll holds one
    int connectionsPerAddress = 32;  // open connections of one peer (trusted proxies unlimited)
    long long bodyLimit = 64 * 1024;
    long long eventBodyLimit = 4096;
    int readTimeoutSeconds = 5;
    int writeTimeoutSeconds = 5;
    int keepAliveSeconds = 5;
    int keepAliveRequests = 1000;
    int startSeconds = 60;  // a server not serving this long after it was started gives up
    int headTimeoutSeconds = 10;  // a request head must be in within this long
    std::string tlsCert, tlsKey;  // both set: HTTPS
    std::string accessLog = "access.log";  // relative to DIR; "-" standard error; "" off
    int accessLogMegabytes = 64;  // past this the log is renamed to access.log.1 and begun anew

    int tokenHours = 24;
    int liveTokensPerPlayer = 5;  // a sign-in past these drops the player's oldest token
    // Refused with 429 past these in any one minute (0: no limit), counted per server node.
    int signInsPerPlayerPerMinute = 10;
    int signInsPerAddressPerMinute = 120;
    int eventsPerAddressPerMinute = 600;
    int cacheMilliseconds = 1000;  // how long parameters, messages and the catalogue are cached

    std::string dailyDir = "content/daily";      // YYYYMMDD.json files served by getFile
    std::string specialDir = "content/special";  // <folder>.zip files served by getFile
    std::string dailyRotationDir;  // level files for dates that have no puzzle of their own

    std::string defaultCountry = "US";
    std::vector<GeoRule> geo;
    std::vector<std::string> trustedProxies;  // peers whose X-Forwarded-For is believed

    int pushPollSeconds = 25;
    int pushTtlHours = 72;

    // The browser build served at /play/ (--web DIR only; not kept in server.json).
    std::filesystem::path webDir;
    // Plain HTTP on an address other than loopback (--allow-plain-http only: behind a front
    // that terminates TLS); without it such a listen address needs tlsCert and tlsKey.
    bool allowPlainHttp = false;

    // First-start seeding and "admin daily make".
    std::string seedDailyDir, seedSpecialDir;
    std::string levelGenerator, dictionaryDir, dictionarySourceDir, scowlDir;

    // Loads DIR/server.json, creating it (with fresh keys) when absent. Throws
    // std::runtime_error with a readable message for a broken file or bad values.
    static ServerSettings LoadOrCreate(const std::filesystem::path& dataDir, bool* created);
    nlohmann::ordered_json ToJson() const;

    // A path setting resolved against the data folder.
    std::filesystem::path Resolve(const std::string& path) const;
    std::string DatabaseLocation() const;
};

// Writes text to path through a temporary file and a rename; mode 0600 when secret. Throws
// std::runtime_error naming the path, the step and the cause when any step fails (fsync and
// close included), leaving the old file as it was.
void WriteFileAtomically(const std::filesystem::path& path, const std::string& text, bool secret);
// Throws std::runtime_error naming the folder and the cause when a file cannot be made,
// written and synced in it.
void CheckWritableFolder(const std::filesystem::path& dir);

}  // namespace brenvik::server
