#pragma once
// House ads: the creatives (a picture, a caption and a target link per ad kind, each with a
// weight for the draw), the fill rate (the share of requests that get a creative; the rest
// answer "no fill", as a network does) and what players did with them (impressions, clicks,
// rewards), recorded one row per event.
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "clock.h"
#include "database.h"
#include "migrations.h"

namespace brenvik::server {

struct AdCreative {
    long long id = 0;
    std::string kind;  // banner, interstitial or reward
    std::string caption, targetUrl;
    long long weight = 1;
    long long pictureBytes = 0;
};

struct AdFigures {
    long long creativeId = 0;
    std::string kind, caption;
    long long impressions = 0, clicks = 0, rewards = 0;
};

class AdStore {
public:
    AdStore(Database& db, Clock clock) : db_(db), clock_(std::move(clock)) {}
    static Migration Schema();

    static bool IsKind(const std::string& kind);
    static bool IsEvent(const std::string& event);

    // Throws std::runtime_error for an unknown kind, a weight below 1 or an empty picture.
    long long Add(const std::string& kind, const std::string& caption, const std::string& targetUrl,
                  const std::string& picturePng, long long weight);
    std::vector<AdCreative> List();
    // A creative of kind drawn by weight; draw is uniform in [0, 1). nullopt when there is none.
    std::optional<AdCreative> Pick(const std::string& kind, double draw);
    std::optional<std::string> Picture(long long id);

    // false when the creative does not exist, or a reward is reported for one that is not a
    // rewarded ad.
    bool Record(long long creativeId, const std::string& event, const std::string& device,
                const std::string& geo);
    std::vector<AdFigures> Figures();
    // How many of one event (impression, click, reward) each UTC day of the last `days`
    // days had, as ("YYYY-MM-DD", count), oldest first; days without any are left out.
    std::vector<std::pair<std::string, long long>> PerDay(const std::string& event, int days);

    // 0..1; 1 until set.
    double FillRate();
    void SetFillRate(double rate);

private:
    Database& db_;
    Clock clock_;
};

}  // namespace brenvik::server
