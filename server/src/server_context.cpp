#include "server_context.h"

namespace brenvik::server {

ServerContext::ServerContext(const ServerSettings& s, std::unique_ptr<Database> database, Clock clk)
    : settings(s),
      clock(std::move(clk)),
      db(std::move(database)),
      players(*db, clock),
      content(*db, clock, s.cacheMilliseconds),
      events(*db, clock),
      push(*db, clock),
      ads(*db, clock),
      files(s.Resolve(s.dailyDir), s.Resolve(s.specialDir), s.Resolve(s.dailyRotationDir)),
      geo(s.geo, s.defaultCountry),
      parameterAnswers(s.cacheMilliseconds),
      signInsPerPlayer(s.signInsPerPlayerPerMinute, 60),
      signInsPerAddress(s.signInsPerAddressPerMinute, 60),
      eventsPerAddress(s.eventsPerAddressPerMinute, 60) {}

std::vector<Migration> ServerContext::Migrations() {
    return {PlayerStore::Schema(), ContentStore::Schema(), EventStore::Schema(),
            PushStore::Schema(), AdStore::Schema()};
}

std::unique_ptr<ServerContext> OpenContext(const ServerSettings& settings, Clock clock) {
    auto db = OpenDatabase(settings.DatabaseLocation(), settings.databaseConnections,
                           settings.sqliteSynchronous);
    bool fresh = RunMigrations(*db, ServerContext::Migrations());
    auto ctx = std::make_unique<ServerContext>(settings, std::move(db), std::move(clock));
    ctx->freshStorage = fresh;
    ctx->players.BackfillLevelKeys();
    return ctx;
}

}  // namespace brenvik::server
