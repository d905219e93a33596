#pragma once
// Versioned schema changes, run at every start. Each feature owns a list of steps (statements
// separated by ";"); the table schema_versions remembers how many of each feature's steps ran,
// so a step runs once per database and new steps are only ever appended.
#include <string>
#include <vector>

#include "database.h"

namespace brenvik::server {

struct Migration {
    std::string feature;
    std::vector<std::string> steps;  // schema text: {id} and {blob} as in Database::Schema
};

// Applies the missing steps, each in its own transaction. Safe with several processes
// starting at once on one database. True when the database had no schema at all before (a
// new database, which the first start then seeds).
bool RunMigrations(Database& db, const std::vector<Migration>& migrations);

}  // namespace brenvik::server
