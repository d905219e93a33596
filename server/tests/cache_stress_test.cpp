// Many threads read every cached piece of content while the cache expires every millisecond
// and an admin keeps writing. Readers check that what they were handed is whole (a vector a
// refresh freed under them shows up as torn rows, or as a report under the sanitizers), and
// the writer checks that a read right after its own write sees that write.
#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "test_server.h"

namespace brenvik::server::testing {
namespace {

using Json = nlohmann::json;

// Every row a writer adds carries its own check: the picture's size and the description are
// derived from the name, the message's body repeats its title.
ShopItem Item(int n) {
    ShopItem item;
    item.name = "item" + std::to_string(n);
    item.description = "about " + item.name;
    item.type = "C";
    item.price = "1";
    item.count = "1";
    item.image = std::string(100 + n % 50, 'x');
    item.insertedAt = "2025-01-01 00:00:00";
    return item;
}
bool Whole(const ShopItem& item) {
    return item.name.rfind("item", 0) == 0 && item.description == "about " + item.name &&
           item.image.size() == 100 + std::stoul(item.name.substr(4)) % 50;
}
ServerMessage Message(int n) {
    std::string title = "note" + std::to_string(n);
    return {0, "S", title, title, n, n % 2 ? "US" : kAnyCountry};
}
bool Whole(const ServerMessage& m) { return m.title.rfind("note", 0) == 0 && m.body == m.title; }

TEST(CacheStress, CachedReadsStayWholeAcrossExpiriesAndAdminWrites) {
    TestServer server(Backend::Sqlite, [](ServerSettings& s) { s.cacheMilliseconds = 1; });
    ContentStore& content = server.ctx().content;
    for (int n = 0; n < 40; ++n) {
        content.AddShopItem(Item(n));
        content.AddMessage(Message(n));
    }

    std::atomic<bool> stop{false};
    std::atomic<long long> torn{0}, reads{0}, httpFailures{0};
    auto direct = [&] {
        while (!stop) {
            for (const ShopItem& item : content.ShopItemsAfter("2000-01-01 00:00:00"))
                if (!Whole(item)) ++torn;
            for (const ServerMessage& m : content.MessagesFor("US"))
                if (!Whole(m)) ++torn;
            const auto all = content.AllParameters();
            for (const auto& [country, name, value] : *all)
                if (country.size() > 2 || value < 0) ++torn;
            if (content.Parameters("US").size() != ParameterNames().size()) ++torn;
            ++reads;
        }
    };
    auto overHttp = [&] {
        auto client = server.Client();
        const httplib::Headers headers = {{"maxdate", "2000-01-01 00:00:00"}, {"geo", "US"}};
        while (!stop) {
            auto r = client.Get("/api/getGameParameters", headers);
            Json j = r ? Json::parse(r->body, nullptr, false) : Json();
            if (!r || r->status != 200 || j.is_discarded() || !j["shopData"].is_array()) {
                ++httpFailures;
                continue;
            }
            for (const auto& item : j["shopData"])
                if (item["itemDesc"] != "about " + item["itemName"].get<std::string>()) ++torn;
            ++reads;
        }
    };
    std::vector<std::thread> readers;
    for (int i = 0; i < 6; ++i) readers.emplace_back(direct);
    for (int i = 0; i < 3; ++i) readers.emplace_back(overHttp);

    long long staleReads = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    for (int n = 40; std::chrono::steady_clock::now() < until; ++n) {
        content.AddShopItem(Item(n));
        long long id = content.AddMessage(Message(n));
        content.SetParameter("US", "hintCoins", n);
        if (content.Parameters("US")["hintCoins"] != n) ++staleReads;
        content.RemoveMessage(id);
    }
    stop = true;
    for (auto& t : readers) t.join();

    EXPECT_GT(reads, 0);
    EXPECT_EQ(torn, 0) << "rows read from a freed or half-built cache";
    EXPECT_EQ(httpFailures, 0);
    EXPECT_EQ(staleReads, 0) << "a read after a write was answered from before the write";
}

}  // namespace
}  // namespace brenvik::server::testing
