// The storage layer under concurrency: many writers at once (on SQLite they share commits),
// each transaction whole or not at all, and the connection pool's first-come order.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "database.h"
#include "fifo_pool.h"
#include "test_server.h"

namespace brenvik::server::testing {
namespace {

struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Storage : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        BRENVIK_REQUIRE_BACKEND(GetParam());
        location = GetParam() == Backend::Postgres ? CreatePostgresDatabase()
                                                   : (dir.path / "test.sqlite").string();
        db = OpenDatabase(location, 8, "NORMAL");
        db->Query("CREATE TABLE rows_written (writer BIGINT NOT NULL, part BIGINT NOT NULL, "
                  "PRIMARY KEY (writer, part))");
    }
    void TearDown() override {
        db.reset();
        if (GetParam() == Backend::Postgres && !location.empty()) DropPostgresDatabase(location);
    }
    TempDir dir;
    std::string location;
    std::unique_ptr<Database> db;
};

// Writers of three kinds at once: whole transactions, ones that throw half-way, and ones whose
// second statement breaks a key. Each sees only its own outcome, and the table holds exactly
// the rows of the transactions that succeeded.
TEST_P(Storage, ConcurrentTransactionsLandWholeOrNotAtAll) {
    constexpr int kThreads = 24, kEach = 30;
    std::atomic<int> wrongOutcome{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                const long long writer = t * kEach + i;
                const int kind = static_cast<int>(writer % 3);  // 0 whole, 1 throws, 2 key clash
                try {
                    db->Transact([&](Session& s) {
                        s.Query("INSERT INTO rows_written (writer, part) VALUES (?, ?)", {writer, 1});
                        if (kind == 1) throw Refused("half-way");
                        s.Query("INSERT INTO rows_written (writer, part) VALUES (?, ?)",
                                {writer, kind == 2 ? 1 : 2});
                    });
                    if (kind != 0) ++wrongOutcome;
                } catch (const Refused&) {
                    if (kind != 1) ++wrongOutcome;
                } catch (const DatabaseError&) {
                    if (kind != 2) ++wrongOutcome;
                }
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(wrongOutcome.load(), 0);

    std::set<long long> whole;
    for (const Row& r : db->Query("SELECT writer, COUNT(*) FROM rows_written GROUP BY writer")) {
        EXPECT_EQ(r.Int(1), 2) << "writer " << r.Int(0);
        whole.insert(r.Int(0));
    }
    std::set<long long> expected;
    for (long long w = 0; w < kThreads * kEach; w += 3) expected.insert(w);
    EXPECT_EQ(whole, expected);
}

// A statement outside a transaction that fails (here a key clash) reports to its caller and
// leaves the writes around it alone; a write's answer is visible to the next read at once.
TEST_P(Storage, SingleStatementsSeeTheirOwnOutcome) {
    db->Query("INSERT INTO rows_written (writer, part) VALUES (?, ?)", {1, 1});
    EXPECT_THROW(db->Query("INSERT INTO rows_written (writer, part) VALUES (?, ?)", {1, 1}), DatabaseError);
    Rows r = db->Query("INSERT INTO rows_written (writer, part) VALUES (?, ?) RETURNING part", {1, 2});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Int(0), 2);
    EXPECT_EQ(db->Query("SELECT COUNT(*) FROM rows_written WHERE writer = ?", {1})[0].Int(0), 2);
}

INSTANTIATE_TEST_SUITE_P(Storage, Storage, ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

// The pool hands a returned connection to whoever has waited longest, and a dropped one's
// place to the next waiter, who opens a fresh connection; a failed open frees its place.
TEST(FifoPool, WaitersAreServedInTheOrderTheyCame) {
    std::atomic<int> opened{0};
    std::atomic<bool> failNextOpen{false};
    FifoPool<int> pool(1, [&] {
        if (failNextOpen.exchange(false)) throw std::runtime_error("cannot open");
        return std::make_unique<int>(++opened);
    });
    auto held = pool.Take();
    ASSERT_EQ(*held, 1);

    std::mutex orderMutex;
    std::vector<std::pair<int, int>> served;  // (waiter, connection it got)
    std::vector<std::thread> waiters;
    for (int w = 0; w < 4; ++w) {
        waiters.emplace_back([&, w] {
            auto c = pool.Take();
            {
                std::lock_guard lock(orderMutex);
                served.emplace_back(w, *c);
            }
            pool.Give(w == 1 ? nullptr : std::move(c));  // waiter 1 drops its connection
        });
        while (pool.waiting() < static_cast<size_t>(w + 1)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    pool.Give(std::move(held));
    for (auto& t : waiters) t.join();
    EXPECT_EQ(served, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 2}, {3, 2}}));

    // A failed open gives its place back: the next Take may open.
    auto c = pool.Take();
    EXPECT_EQ(*c, 2);
    c.reset();
    pool.Give(nullptr);  // dropped
    failNextOpen = true;
    EXPECT_THROW(pool.Take(), std::runtime_error);
    c = pool.Take();
    EXPECT_EQ(*c, 3);
    pool.Give(std::move(c));
}

}  // namespace
}  // namespace brenvik::server::testing
