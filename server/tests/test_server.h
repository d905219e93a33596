#pragma once
// A server running inside the test process on a free loopback port, over SQLite or over the
// PostgreSQL given in BRENVIK_TEST_PG (a libpq keyword string such as
// "host=127.0.0.1 port=5433 user=postgres"; each server gets a database of its own).
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "server_app.h"

namespace brenvik::server::testing {

enum class Backend { Sqlite, Postgres };
std::string BackendName(const ::testing::TestParamInfo<Backend>& info);

// The PostgreSQL keyword string, or "" when none was given.
std::string PostgresBase();
// Creates an empty database and returns its location; dropped by DropPostgresDatabase.
std::string CreatePostgresDatabase();
void DropPostgresDatabase(const std::string& location);

// Skips the test with a clear line when the backend is not available.
#define BRENVIK_REQUIRE_BACKEND(backend)                                                    \
    do {                                                                                    \
        if ((backend) == ::brenvik::server::testing::Backend::Postgres &&                  \
            ::brenvik::server::testing::PostgresBase().empty())                            \
            GTEST_SKIP() << "no PostgreSQL given (set BRENVIK_TEST_PG to test on one)";     \
    } while (0)

// A fresh folder under the system's temporary folder, removed with the object.
struct TempDir {
    TempDir();
    ~TempDir();
    std::filesystem::path path;
};

class TestServer {
public:
    // Settings start from a fresh server.json in a temporary folder; adjust may change them.
    explicit TestServer(Backend backend,
                        const std::function<void(ServerSettings&)>& adjust = nullptr);
    ~TestServer();

    httplib::Client Client() const;
    ServerContext& ctx() { return app_->context(); }
    const ServerSettings& settings() { return app_->context().settings; }
    int port() const { return app_->port(); }
    ServerApp& app() { return *app_; }

    // The clock the server sees; tests move it.
    std::atomic<long long> now{1766570400};  // 2025-12-24 10:00:00 UTC

private:
    TempDir dir_;
    std::string pgDatabase_;
    std::unique_ptr<ServerApp> app_;
    std::thread thread_;
};

std::string FixturePath(const std::string& relative);

}  // namespace brenvik::server::testing
