#include "ad_admin.h"

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "build_layout.h"
#include "content_files.h"
#include "request_helpers.h"

namespace fs = std::filesystem;

namespace brenvik::server {
namespace {

std::string ReadPicture(const fs::path& file) {
    auto bytes = ReadWholeFile(file);
    if (!bytes) throw std::runtime_error("cannot read " + file.string());
    return *bytes;
}

}  // namespace

fs::path DefaultAdsSeedDir() {
    const fs::path build = BuildFolderOfExecutable();
    return build.empty() ? fs::path() : build / "source-assets" / "ads";
}

int AdsAdmin(ServerContext& ctx, const std::vector<std::string>& args) {
    if (args.size() < 2) throw std::runtime_error("ads: add, list, figures or fill");
    const std::string& verb = args[1];
    std::vector<std::string> words;
    std::map<std::string, std::string> options;
    // An option takes the next argument whatever it looks like, and a repeated option keeps its
    // last value. "ads fill 0.5" leaves words holding just "0.5".
    for (size_t i = 2; i < args.size(); ++i) {
        if (args[i].rfind("--", 0) == 0) {
            if (i + 1 >= args.size()) throw std::runtime_error(args[i] + " needs a value");
            options[args[i].substr(2)] = args[i + 1];
            ++i;
        } else {
            words.push_back(args[i]);
        }
    }
    auto need = [&](const char* name) {
        auto it = options.find(name);
        if (it == options.end()) throw std::runtime_error(std::string("--") + name + " is required");
        return it->second;
    };
    if (verb == "add") {
        auto weight = ParseInteger(options.count("weight") ? options["weight"] : "1", 1, 1000000);
        if (!weight) throw std::runtime_error("--weight must be a whole number from 1 to 1000000");
        long long id = ctx.ads.Add(need("kind"), options["caption"], options["url"], ReadPicture(need("picture")),
                                   *weight);
        std::printf("added creative %lld\n", id);
        return 0;
    }
    if (verb == "list") {
        for (const AdCreative& c : ctx.ads.List())
            std::printf("%lld\t%s\tweight %lld\t%lld bytes\t%s\t%s\n", c.id, c.kind.c_str(), c.weight, c.pictureBytes,
                        c.caption.c_str(), c.targetUrl.c_str());
        return 0;
    }
    if (verb == "figures") {
        std::printf("id\tkind\timpressions\tclicks\trewards\tcaption\n");
        for (const AdFigures& f : ctx.ads.Figures())
            std::printf("%lld\t%s\t%lld\t%lld\t%lld\t%s\n", f.creativeId, f.kind.c_str(), f.impressions, f.clicks,
                        f.rewards, f.caption.c_str());
        return 0;
    }
    if (verb == "fill") {
        if (!words.empty()) {
            double rate = -1;
            try {
                size_t used = 0;
                rate = std::stod(words[0], &used);
                // Trailing characters spoil the number: for "0.5x" stod uses 3 of 4 characters, so
                // rate goes back to -1 and SetFillRate refuses it.
                if (used != words[0].size()) rate = -1;
            } catch (const std::exception&) {
            }
            ctx.ads.SetFillRate(rate);
        }
        std::printf("fill rate %.2f\n", ctx.ads.FillRate());
        return 0;
    }
    throw std::runtime_error("ads: add, list, figures or fill");
}

// Each call inserts new rows without looking for existing ones, so seeding twice doubles the
// creatives.
int SeedHouseAds(ServerContext& ctx, const fs::path& dir) {
    auto text = dir.empty() ? std::nullopt : ReadWholeFile(dir / "creatives.json");
    if (!text) return 0;
    nlohmann::json index = nlohmann::json::parse(*text, nullptr, false);
    // Text that fails to parse gives a discarded value, not an exception, and is_object is then
    // false. That test must come first, because indexing an array by key throws; on an object, a
    // missing "creatives" reads as null and is refused too.
    if (!index.is_object() || !index["creatives"].is_array())
        throw std::runtime_error((dir / "creatives.json").string() + ": expected {\"creatives\": [...]}");
    int added = 0;
    for (const auto& c : index["creatives"]) {
        auto str = [&](const char* key) { return c.contains(key) && c[key].is_string() ? c[key].get<std::string>() : ""; };
        long long weight = c.contains("weight") && c["weight"].is_number_integer() ? c["weight"].get<long long>() : 1;
        ctx.ads.Add(str("kind"), str("caption"), str("url"), ReadPicture(dir / str("picture")), weight);
        ++added;
    }
    return added;
}

}  // namespace brenvik::server
