#pragma once
// Players, their session tokens and their cloud progress. Tokens are 128 random bits given to
// the client once; only their SHA-256 is stored.
#include <optional>
#include <string>
#include <vector>

#include "clock.h"
#include "database.h"
#include "migrations.h"

namespace brenvik::server {

struct Progress {
    std::string playerId;
    long long coins = 0;
    long long levelNumber = 0;
    std::string level = "0";  // "pack,category,level" or "0"
};

struct PlayerSummary {
    std::string id;
    long long createdAt = 0, lastSeen = 0;
    std::optional<Progress> progress;
};

class PlayerStore {
public:
    PlayerStore(Database& db, Clock clock) : db_(db), clock_(std::move(clock)) {}
    static Migration Schema();

    // Creates the player on first sight and returns a fresh token valid for ttlSeconds. The
    // player keeps at most liveTokens tokens: the oldest go (a renewing client uses its newest).
    std::string SignIn(const std::string& playerId, long long ttlSeconds, int liveTokens);
    // Progress of the player a live token names, in one statement each (the hot path);
    // nullopt when the token is unknown or expired. SaveProgressFor ignores p.playerId; it
    // never moves a stored position backwards and returns the row kept (with the token's
    // player), which is the stored one when p is behind it.
    std::optional<Progress> SaveProgressFor(const std::string& token, const Progress& p);
    // The player's progress, or zeros and "0" when none is stored.
    std::optional<Progress> ProgressFor(const std::string& token);

    // "p,c,l" as one number in catalogue order; 0 for "0" or anything else.
    static long long LevelKey(const std::string& level);
    // Orders the rows stored before positions were kept as numbers (run at start).
    void BackfillLevelKeys();

    // Deletes expired tokens (housekeeping); returns how many.
    long long DeleteExpiredTokens();

    std::vector<PlayerSummary> List(int limit);
    // [day "yyyy-MM-dd", count] of new players and of sign-ins, oldest day first.
    std::vector<std::pair<std::string, long long>> NewPlayersPerDay(int days);
    std::vector<std::pair<std::string, long long>> SignInsPerDay(int days);

private:
    Database& db_;
    Clock clock_;
};

}  // namespace brenvik::server
