#pragma once
// Content operations shared by the admin command and the first-start seeding: special packs
// from folders, daily puzzles from the level generator or from files.
#include <filesystem>
#include <string>
#include <vector>

#include "server_context.h"

namespace brenvik::server {

struct PackListing {
    std::string name, description, price = "0", storeId;
    std::filesystem::path image;  // catalogue picture; empty: the pack's own picture
};

// Builds the pack's archive from a folder (level files, a picture, a colour file) and adds
// its catalogue row (type "S"). Returns the folder name. Throws std::runtime_error.
std::string AddSpecialPack(ServerContext& ctx, const std::filesystem::path& source,
                           const PackListing& listing);

// Stores a level file as the daily puzzle of date8, checked and with its id made
// "daily-<date8>" unless keepId. Throws std::runtime_error.
void PutDailyPuzzle(ServerContext& ctx, const std::string& date8, const std::string& text,
                    bool keepId);

// Runs the level generator for `days` puzzles from date8 on (a one-category plan of
// `letters`-letter wheels, seeded by the first date) and stores them. Dates that already have
// a puzzle keep it unless replace. Returns the dates written. Throws std::runtime_error.
std::vector<std::string> MakeDailyPuzzles(ServerContext& ctx, const std::string& date8, int days,
                                          int letters, bool replace);

// First start: today's daily puzzle (from the seed folder's rotation, else the generator),
// the special packs of the seed folder and a welcome message. Prints what it did.
void SeedContent(ServerContext& ctx);

}  // namespace brenvik::server
