// House ads: creatives drawn by weight per kind, the fill rate, the events recorded and
// refused, the EEA answer from the geolocation table, and the admin command's ads group.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "ad_admin.h"
#include "report.h"
#include "server_process.h"
#include "test_server.h"

namespace brenvik::server::testing {
namespace {

using Json = nlohmann::json;
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "picture-bytes";

class Ads : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        BRENVIK_REQUIRE_BACKEND(GetParam());
        server = std::make_unique<TestServer>(GetParam(), [](ServerSettings& s) {
            s.defaultCountry = "US";
            s.geo = {{"127.0.0.2", "NO"}, {"127.0.0.3", "DE"}};
            s.trustedProxies = {"127.0.0.1"};
        });
    }
    Json Get(const std::string& path, const std::string& from = "") {
        httplib::Headers h;
        if (!from.empty()) h.emplace("X-Forwarded-For", from);
        auto r = server->Client().Get(path, h);
        EXPECT_TRUE(r);
        EXPECT_EQ(r ? r->status : 0, 200) << path;
        return r ? Json::parse(r->body, nullptr, false) : Json();
    }
    int Event(const std::string& creative, const std::string& event) {
        auto r = server->Client().Post("/ads/event", httplib::Params{{"creative", creative}, {"event", event}, {"d", "dev"}});
        return r ? r->status : 0;
    }
    std::unique_ptr<TestServer> server;
};

TEST_P(Ads, CreativesAreDrawnByWeightPerKind) {
    AdStore& ads = server->ctx().ads;
    long long heavy = ads.Add("interstitial", "Daily puzzle every day", "https://example.org/d", kPng, 3);
    long long light = ads.Add("interstitial", "Packs", "https://example.org/p", kPng, 1);
    long long banner = ads.Add("banner", "Strip", "", kPng, 1);
    // The draw's point lands in the creatives' weights in id order.
    const std::pair<double, long long> draws[] = {{0.0, heavy}, {0.74, heavy}, {0.76, light}, {0.999, light}};
    for (auto [draw, id] : draws) EXPECT_EQ(ads.Pick("interstitial", draw)->id, id) << draw;
    EXPECT_EQ(ads.Pick("banner", 0.5)->id, banner);
    EXPECT_FALSE(ads.Pick("reward", 0.5));

    std::map<long long, int> seen;
    for (int i = 0; i < 200; ++i) {
        Json j = Get("/ads/creative?kind=interstitial");
        ASSERT_TRUE(j["res"].get<bool>());
        ++seen[j["creative"]["id"].get<long long>()];
        EXPECT_EQ(j["creative"]["kind"], "interstitial");
    }
    EXPECT_GT(seen[heavy], seen[light]);
    EXPECT_GT(seen[light], 10);
    Json one = Get("/ads/creative?kind=banner");
    EXPECT_EQ(one["creative"]["caption"], "Strip");
    auto picture = server->Client().Get(one["creative"]["picture"].get<std::string>());
    EXPECT_EQ(picture->body, kPng);
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");

    EXPECT_EQ(Get("/ads/creative?kind=reward"), Json({{"res", false}, {"response", "nofill"}}));
    EXPECT_EQ(server->Client().Get("/ads/creative?kind=popup")->status, 400);
    EXPECT_EQ(server->Client().Get("/ads/picture/999")->status, 404);
    EXPECT_THROW(ads.Add("popup", "", "", kPng, 1), std::runtime_error);
    EXPECT_THROW(ads.Add("banner", "", "", "GIF89a", 1), std::runtime_error);
    EXPECT_THROW(ads.Add("banner", "", "", kPng, 0), std::runtime_error);
}

TEST_P(Ads, TheFillRateLeavesSomeRequestsUnfilled) {
    server->ctx().ads.Add("banner", "Strip", "", kPng, 1);
    server->ctx().ads.SetFillRate(0);
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(Get("/ads/creative?kind=banner")["res"].get<bool>());
    server->ctx().ads.SetFillRate(0.5);
    int filled = 0;
    for (int i = 0; i < 200; ++i) filled += Get("/ads/creative?kind=banner")["res"].get<bool>();
    EXPECT_GT(filled, 50);
    EXPECT_LT(filled, 150);
    EXPECT_THROW(server->ctx().ads.SetFillRate(1.5), std::runtime_error);
    EXPECT_DOUBLE_EQ(server->ctx().ads.FillRate(), 0.5);
}

TEST_P(Ads, EventsAreRecordedAndCounted) {
    AdStore& ads = server->ctx().ads;
    const std::string banner = std::to_string(ads.Add("banner", "Strip", "", kPng, 1));
    const std::string reward = std::to_string(ads.Add("reward", "Coins", "", kPng, 1));
    const struct {
        std::string creative, event;
        int status;
    } rows[] = {
        {banner, "impression", 200}, {banner, "impression", 200}, {banner, "click", 200},
        {reward, "impression", 200}, {reward, "reward", 200},
        {banner, "reward", 404},    // only a rewarded ad pays
        {"999", "impression", 404}, {"x", "impression", 400}, {banner, "like", 400},
    };
    for (const auto& r : rows) EXPECT_EQ(Event(r.creative, r.event), r.status) << r.creative << " " << r.event;
    std::vector<AdFigures> figures = ads.Figures();
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_EQ(figures[0].impressions, 2);
    EXPECT_EQ(figures[0].clicks, 1);
    EXPECT_EQ(figures[0].rewards, 0);
    EXPECT_EQ(figures[1].impressions, 1);
    EXPECT_EQ(figures[1].rewards, 1);

    // Per UTC day, and in the operator's report.
    server->now += 86400;
    EXPECT_EQ(Event(banner, "impression"), 200);
    using Days = std::vector<std::pair<std::string, long long>>;
    EXPECT_EQ(ads.PerDay("impression", 7), (Days{{"2025-12-24", 3}, {"2025-12-25", 1}}));
    EXPECT_EQ(ads.PerDay("impression", 1), (Days{{"2025-12-25", 1}}));
    EXPECT_EQ(ads.PerDay("click", 7), (Days{{"2025-12-24", 1}}));
    const std::string report = BuildReport(server->ctx(), 7);
    EXPECT_NE(report.find("Ad impressions per day"), std::string::npos);
    EXPECT_NE(report.find("<td>banner</td><td>Strip</td><td>3</td><td>1</td><td>33.3 %</td><td>0</td>"),
              std::string::npos);
}

TEST_P(Ads, ConsentConfigurationAnswersFromTheGeolocationTable) {
    const struct {
        std::string from;
        bool inEea;
    } rows[] = {{"", false}, {"127.0.0.2", true}, {"127.0.0.3", true}, {"not-an-address", true}};
    for (const auto& r : rows)
        EXPECT_EQ(Get("/getconfig/pubvendors", r.from), Json({{"is_request_in_eea_or_unknown", r.inEea}})) << r.from;
}

INSTANTIATE_TEST_SUITE_P(Storage, Ads, ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

TEST(AdsAdmin, AddsCreativesReadsFiguresAndSetsTheFillRate) {
    TempDir dir;
    std::ofstream(dir.path / "server.json") << Json{{"ivKey", "0123456789abcdefghijklmnopqrstuv"}, {"pwdKey", "abcdef"}}.dump();
    std::ofstream(dir.path / "a.png", std::ios::binary) << kPng;
    std::string out;
    ASSERT_EQ(RunAdmin(dir.path, {"ads", "add", "--kind", "banner", "--picture", (dir.path / "a.png").string(),
                                  "--caption", "Daily puzzle every day", "--weight", "2"},
                       &out),
              0)
        << out;
    EXPECT_NE(out.find("added creative 1"), std::string::npos);
    ASSERT_EQ(RunAdmin(dir.path, {"ads", "list"}, &out), 0);
    EXPECT_NE(out.find("banner\tweight 2"), std::string::npos) << out;
    ASSERT_EQ(RunAdmin(dir.path, {"ads", "figures"}, &out), 0);
    EXPECT_NE(out.find("1\tbanner\t0\t0\t0\tDaily puzzle every day"), std::string::npos) << out;
    ASSERT_EQ(RunAdmin(dir.path, {"ads", "fill", "0.25"}, &out), 0);
    EXPECT_NE(out.find("fill rate 0.25"), std::string::npos);
    const std::vector<std::string> refused[] = {
        {"ads", "add", "--kind", "popup", "--picture", (dir.path / "a.png").string()},
        {"ads", "add", "--kind", "banner", "--picture", (dir.path / "none.png").string()},
        {"ads", "add", "--kind", "banner"},
        {"ads", "fill", "2"},
        {"ads", "fill", "half"},
        {"ads", "frobnicate"},
    };
    for (const auto& args : refused) EXPECT_EQ(RunAdmin(dir.path, args, &out), 1) << args[1] << " " << out;
}

TEST(AdsAdmin, TheRepositorysCreativesSeedAFreshServer) {
    TempDir dir;
    std::ofstream(dir.path / "server.json") << Json{{"ivKey", "0123456789abcdefghijklmnopqrstuv"}, {"pwdKey", "abcdef"}}.dump();
    ServerProcess process(dir.path);
    std::string out;
    ASSERT_EQ(RunAdmin(dir.path, {"ads", "list"}, &out), 0);
    for (const char* kind : {"\tbanner\t", "\tinterstitial\t", "\treward\t"})
        EXPECT_NE(out.find(kind), std::string::npos) << out;
}

}  // namespace
}  // namespace brenvik::server::testing
