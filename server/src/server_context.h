#pragma once
// Everything a route needs: the settings, the database, each feature's store and the content
// folders. One per server process; route files reach their store through it.
#include <memory>

#include "ad_store.h"
#include "answer_cache.h"
#include "clock.h"
#include "content_files.h"
#include "content_store.h"
#include "database.h"
#include "event_store.h"
#include "geo_table.h"
#include "player_store.h"
#include "push_store.h"
#include "rate_limiter.h"
#include "settings.h"

namespace brenvik::server {

struct ServerContext {
    ServerContext(const ServerSettings& s, std::unique_ptr<Database> database, Clock clk);

    // The schema steps of every feature, in the order they run at start.
    static std::vector<Migration> Migrations();

    ServerSettings settings;
    Clock clock;
    std::unique_ptr<Database> db;
    PlayerStore players;
    ContentStore content;
    EventStore events;
    PushStore push;
    AdStore ads;
    ContentFiles files;
    GeoTable geo;
    AnswerCache parameterAnswers;
    RateLimiter signInsPerPlayer, signInsPerAddress, eventsPerAddress;
    bool freshStorage = false;  // the database was created by this start
};

// Opens the database the settings name and brings its schema up to date.
std::unique_ptr<ServerContext> OpenContext(const ServerSettings& settings, Clock clock);

}  // namespace brenvik::server
