/*
 * Runs a whole server inside the test process, with a temporary folder and, for PostgreSQL, a
 * database of its own. The TestServer constructor prepares the settings, binds a free port and
 * then serves on a second thread, so clients can connect as soon as it returns. The destructor
 * undoes this in reverse, and the database can go only after the server has let go of it.
 */
#include "test_server.h"

#include <pqxx/pqxx>

#include <cstdlib>

#include "crypto.h"

namespace fs = std::filesystem;

namespace brenvik::server::testing {

// GoogleTest adds this to the test's name, so it must be unique for each backend and free of
// spaces and punctuation.
std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

std::string PostgresBase() {
    const char* env = std::getenv("BRENVIK_TEST_PG");
    return env ? env : "";
}

std::string CreatePostgresDatabase() {
    // The random part keeps parallel runs apart. The name goes into the SQL unquoted, so it has to
    // stay a plain lower-case identifier.
    std::string name = "brenvik_test_" + Sha256Hex(RandomBytes(8)).substr(0, 12);
    pqxx::connection admin(PostgresBase() + " dbname=postgres");
    // PostgreSQL refuses CREATE DATABASE inside a transaction block, hence the nontransaction.
    pqxx::nontransaction tx(admin);
    tx.exec("CREATE DATABASE " + name);
    return PostgresBase() + " dbname=" + name;
}

void DropPostgresDatabase(const std::string& location) {
    // Relies on CreatePostgresDatabase putting dbname last: everything after the 7 characters of
    // "dbname=" is taken as the name.
    std::string name = location.substr(location.rfind("dbname=") + 7);
    try {
        pqxx::connection admin(PostgresBase() + " dbname=postgres");
        pqxx::nontransaction tx(admin);
        // FORCE ends connections that are still open, which would otherwise make the drop fail.
        tx.exec("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    } catch (const std::exception& e) {
        // This runs inside the TestServer destructor, where an escaping exception would end the
        // test program, so the problem is reported as a test failure.
        ADD_FAILURE() << "cannot drop " << name << ": " << e.what();
    }
}

TempDir::TempDir() {
    path = fs::temp_directory_path() / ("brenvik-server-test-" + HexEncode(RandomBytes(6)));
    fs::create_directories(path);
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
}

TestServer::TestServer(Backend backend, const std::function<void(ServerSettings&)>& adjust) {
    ServerSettings s = ServerSettings::LoadOrCreate(dir_.path, nullptr);
    s.listen = "127.0.0.1:0";
    s.threads = 16;
    s.accessLog = "access.log";
    s.cacheMilliseconds = 0;  // tests change content and read it back at once
    // Only the puzzles a test puts in: a new settings file would also rotate the repository's.
    s.dailyRotationDir.clear();
    if (backend == Backend::Postgres) {
        pgDatabase_ = CreatePostgresDatabase();
        s.database = pgDatabase_;
        s.databaseConnections = 8;
    }
    // Runs after the defaults above, so a test can override each of them.
    if (adjust) adjust(s);
    app_ = std::make_unique<ServerApp>(s, [this] { return now.load(); });
    // Binding before the thread starts means that the port is known when the constructor returns.
    app_->Bind();
    thread_ = std::thread([this] { app_->Serve(); });
}

TestServer::~TestServer() {
    // Stop lets Serve return, so that join can finish.
    app_->Stop();
    thread_.join();
    app_.reset();
    if (!pgDatabase_.empty()) DropPostgresDatabase(pgDatabase_);
}

httplib::Client TestServer::Client() const {
    httplib::Client c("127.0.0.1", app_->port());
    c.set_read_timeout(10, 0);
    return c;
}

std::string FixturePath(const std::string& relative) {
    return std::string(BRENVIK_SERVER_FIXTURES) + "/" + relative;
}

}  // namespace brenvik::server::testing
