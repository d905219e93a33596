#pragma once
// Where the game's server and the outside services are, and the two client secrets shared
// with the server. Read once from the online settings file (the client.json a server writes
// into its data folder once it listens); until then every URL is empty and the game stays
// offline.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/web_requests.h"

namespace brenvik {

struct WebUrl {
    static std::string common;  // the API base URL, ending in "/api/"
    static std::string authenticate, getParameters, getFiledata, saveProgress, getProgress,
        saveEvent, setTkn;
    static std::string publicIpUrl;          // answers the caller's address as plain text
    static std::string geoUrl;               // the address is appended; answers "countryCode"
    static std::string connectivityTestUrl;  // any reachable page
    static std::string pushUrl;              // the desktop push channel (optional)
    static std::string IvKey;                // 32 characters: the AES-256 key of credentials
    static std::string pwdKey;               // 6 characters inside the sign-in plaintext
    static RequestTimeouts timeouts;

    // Reads the settings file; false (and a log line naming what is wrong) when it is missing,
    // not JSON, lacks a key or holds keys of the wrong form. Nothing changes then.
    static bool Load(const std::filesystem::path& file);
    // Sets every field from the API base and the outside-service URLs (tests, Load).
    static void Set(const std::string& api, const std::string& publicIp, const std::string& geo,
                    const std::string& connectivity, const std::string& ivKey,
                    const std::string& pwd);
    // Empties everything (offline).
    static void Clear();
    static bool Configured() { return !common.empty(); }
};

// Turns the game online with the settings of file (the request runner starts sending), or
// keeps it offline when file is empty or unreadable. Returns whether the game is online.
bool StartOnline(const std::filesystem::path& file);

}  // namespace brenvik
