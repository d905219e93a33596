#include "content_admin.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

#include "clock.h"
#include "crypto.h"
#include "shared/pack_name.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace brenvik::server {

std::string AddSpecialPack(ServerContext& ctx, const fs::path& source, const PackListing& listing) {
    std::string name = listing.name.empty() ? source.filename().string() : listing.name;
    // The game unpacks a pack into the folder its name gives and opens none that breaks the
    // shared rule, so such a name is refused here rather than listed for nobody to open.
    if (std::string why = PackName::Problem(name); !why.empty())
        throw std::runtime_error("the pack name \"" + name + "\" cannot be opened by the game: " + why);
    std::string folder = PackFolderName(name);
    std::string error;
    auto pack = ReadPackSource(source, &error);
    if (!pack) throw std::runtime_error(error);
    auto image = ReadWholeFile(listing.image.empty() ? pack->picture : listing.image);
    if (!image) throw std::runtime_error("cannot read the catalogue picture");
    ctx.files.PutSpecial(folder, *pack);
    ShopItem item;
    item.name = name;
    item.description = listing.description;
    item.type = "S";
    item.price = listing.price;
    item.count = std::to_string(pack->levels.size());
    item.storeId = listing.storeId.empty() ? folder : listing.storeId;
    item.image = *image;
    ctx.content.AddShopItem(item);
    return folder;
}

void PutDailyPuzzle(ServerContext& ctx, const std::string& date8, const std::string& text,
                    bool keepId) {
    if (ParseDate8(date8) < 0) throw std::runtime_error("not a date (yyyyMMdd): " + date8);
    std::string error;
    // This check must come before WithLevelId: it proves that the text is a JSON object, which
    // makes dereferencing the returned optional valid.
    if (!CheckLevelText(text, &error)) throw std::runtime_error("not a level file: " + error);
    ctx.files.PutDaily(date8, keepId ? text : *WithLevelId(text, "daily-" + date8));
}

namespace {

// Runs a program with arguments and no shell; returns its exit status.
int Run(const std::vector<std::string>& args, const fs::path& log) {
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        FILE* out = std::fopen(log.c_str(), "w");
        if (out) {
            dup2(fileno(out), 1);
            dup2(fileno(out), 2);
        }
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // execv searches no PATH, so args[0] must be a path to the program. It returns only on
        // failure; _exit(127) then ends the child without running the parent's exit handlers or
        // flushing its copied stdio buffers.
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    // A signal can interrupt the wait, so it is repeated on EINTR. A child killed by a signal has
    // no exit status and counts as -1, which MakeDailyPuzzles treats as failure like other nonzero
    // values.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// The generator makes the levels for the whole range in one run, and they are then stored one by
// one, so dates written before a failure keep their puzzles.
std::vector<std::string> MakeDailyPuzzles(ServerContext& ctx, const std::string& date8, int days,
                                          int letters, bool replace) {
    const ServerSettings& s = ctx.settings;
    const long long first = ParseDate8(date8);
    if (first < 0) throw std::runtime_error("not a date (yyyyMMdd): " + date8);
    if (days < 1 || days > 3660) throw std::runtime_error("days must be 1 to 3660");
    if (letters < 3 || letters > 7) throw std::runtime_error("letters must be 3 to 7");
    for (const auto& [what, path] : {std::pair{"levelGenerator", s.levelGenerator},
                                     {"dictionaryDir", s.dictionaryDir},
                                     {"dictionarySourceDir", s.dictionarySourceDir},
                                     {"scowlDir", s.scowlDir}})
        if (path.empty() || !fs::exists(path))
            throw std::runtime_error(std::string("the setting \"") + what + "\" names no file: \"" +
                                     path + "\"");

    fs::path work = fs::temp_directory_path() / ("brenvik-daily-" + HexEncode(RandomBytes(6)));
    fs::create_directories(work);
    // Removes the work folder on return and on exceptions alike. The error_code form keeps a
    // failed removal from throwing out of the destructor.
    struct Cleanup {
        fs::path p;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(p, ec);
        }
    } cleanup{work};
    Json plan = {{"packs",
                  Json::array({{{"packName", "Daily"},
                                {"slug", "daily"},
                                {"color", "#00FF00"},
                                {"categories",
                                 Json::array({{{"displayName", "Daily"},
                                               {"slug", "day"},
                                               {"letters", letters},
                                               {"levels", days},
                                               {"coinsAwarded", 0},
                                               {"type", 0},
                                               {"words", Json::array({3, 6})}}})}}})},
                 {"specialPacks", Json::array()}};
    WriteFileAtomically(work / "plan.json", plan.dump(1), false);
    // The seed is the first date's day number, so the same first date passes the same seed:
    // 20240229 gives 19782.
    const std::vector<std::string> args = {
        s.levelGenerator, "--plan", (work / "plan.json").string(), "--dictionary", s.dictionaryDir,
        "--src", s.dictionarySourceDir, "--scowl", s.scowlDir, "--out", (work / "out").string(),
        "--seed", std::to_string(first / 86400)};
    if (Run(args, work / "generator.log") != 0) {
        // The log lies in the work folder, so it is read into the message before Cleanup deletes
        // it.
        std::string log = ReadWholeFile(work / "generator.log").value_or("");
        throw std::runtime_error("the level generator failed: " + log);
    }
    std::vector<std::string> written;
    for (int i = 0; i < days; ++i) {
        char num[16];
        std::snprintf(num, sizeof num, "%03d", i + 1);
        auto text = ReadWholeFile(work / "out" / "levels" / "daily" / "day" / (std::string(num) + ".json"));
        if (!text) throw std::runtime_error("the level generator wrote no level " + std::string(num));
        std::string date = UtcDate8(first + static_cast<long long>(i) * 86400);
        // Level i + 1 belongs to date i even when dates are skipped: from 20240228, file 002.json
        // is for 20240229 whether or not the 28th was kept.
        if (!replace && ctx.files.HasOwnDaily(date)) continue;
        PutDailyPuzzle(ctx, date, *text, false);
        written.push_back(date);
    }
    return written;
}

// Run it once per server, since a repeat adds the catalogue rows and the welcome message again.
void SeedContent(ServerContext& ctx) {
    const ServerSettings& s = ctx.settings;
    const std::string today = UtcDate8(ctx.clock());
    std::error_code ec;

    // Today's puzzle: the seed folder's rotation when there is one, else the generator.
    ContentFiles seedRotation("", "", s.seedDailyDir);
    if (auto text = s.seedDailyDir.empty() ? std::nullopt : seedRotation.Daily(today)) {
        PutDailyPuzzle(ctx, today, *text, false);
        std::fprintf(stderr, "seeded the daily puzzle of %s from %s\n", today.c_str(), s.seedDailyDir.c_str());
    } else {
        try {
            MakeDailyPuzzles(ctx, today, 1, 5, false);
            std::fprintf(stderr, "seeded the daily puzzle of %s with the level generator\n", today.c_str());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "no daily puzzle seeded: %s\n", e.what());
        }
    }

    int packs = 0;
    if (!s.seedSpecialDir.empty() && fs::is_directory(s.seedSpecialDir, ec)) {
        std::vector<fs::path> folders;
        for (const auto& e : fs::directory_iterator(s.seedSpecialDir, ec))
            if (e.is_directory()) folders.push_back(e.path());
        // Directory order is unspecified; sorting makes the catalogue rows go in by folder name.
        std::sort(folders.begin(), folders.end());
        // An optional packs.json beside the folders names and describes them:
        // {"packs": [{"folder": "animals", "itemName": "Animals", "description": "..."}]}
        std::map<std::string, PackListing> listings;
        // A missing packs.json reads as {} and malformed text as a discarded value, so in both
        // cases listings stays empty and the packs are seeded under their folder names.
        Json index = Json::parse(ReadWholeFile(fs::path(s.seedSpecialDir) / "packs.json").value_or("{}"),
                                 nullptr, false);
        auto text = [](const Json& o, const char* key) {
            auto it = o.find(key);
            return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        if (index.is_object() && index.value("packs", Json()).is_array())
            for (const Json& p : index["packs"])
                if (p.is_object() && !text(p, "folder").empty())
                    listings[text(p, "folder")] = {text(p, "itemName"), text(p, "description"), "0", "", {}};
        for (const auto& folder : folders) {
            try {
                // operator[] makes a default listing for a folder that packs.json leaves out:
                // empty name, price "0", the pack's own picture.
                AddSpecialPack(ctx, folder, listings[folder.filename().string()]);
                ++packs;
            } catch (const std::exception& e) {
                std::fprintf(stderr, "special pack %s not seeded: %s\n", folder.string().c_str(), e.what());
            }
        }
    }
    std::fprintf(stderr, "seeded %d special pack(s)%s\n", packs,
                packs ? "" : " (no pack folders found; see seedSpecialDir)");

    ctx.content.AddMessage({0, "S", "Welcome to Brenvik",
                            "A new daily puzzle waits for you every day. Have fun!", 0, kAnyCountry});
    std::fprintf(stderr, "seeded a welcome message\n");
    std::fflush(stderr);
}

}  // namespace brenvik::server
