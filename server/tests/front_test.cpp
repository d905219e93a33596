// The HTTP front: TLS when a certificate is set, the access log, limits and unknown paths.
#include <gtest/gtest.h>

#include <map>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "content_files.h"
#include "crypto.h"
#include "test_server.h"

namespace brenvik::server::testing {
namespace {

using Json = nlohmann::json;

// A self-signed certificate for 127.0.0.1, written as PEM files.
void WriteCertificate(const std::filesystem::path& cert, const std::filesystem::path& key) {
    EVP_PKEY* pkey = EVP_EC_gen("P-256");
    X509* x = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
    // Valid from a minute ago until an hour from now, so a check made right after this can't find
    // it not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(x), -60);
    X509_gmtime_adj(X509_getm_notAfter(x), 3600);
    X509_set_pubkey(x, pkey);
    X509_NAME* name = X509_get_subject_name(x);
    // No alternative names are added, so the common name is what the client has to match against
    // the address it connects to.
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(x, name);
    // Signing comes last because the signature covers the fields set above; a later change would
    // make it invalid.
    X509_sign(x, pkey, EVP_sha256());
    FILE* f = std::fopen(cert.c_str(), "w");
    PEM_write_X509(f, x);
    std::fclose(f);
    f = std::fopen(key.c_str(), "w");
    PEM_write_PrivateKey(f, pkey, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
    X509_free(x);
    EVP_PKEY_free(pkey);
}

TEST(Front, ServesHttpsWhenACertificateIsSet) {
    TempDir certs;
    WriteCertificate(certs.path / "cert.pem", certs.path / "key.pem");
    TestServer server(Backend::Sqlite, [&](ServerSettings& s) {
        s.tlsCert = (certs.path / "cert.pem").string();
        s.tlsKey = (certs.path / "key.pem").string();
    });
    httplib::SSLClient tls("127.0.0.1", server.port());
    // The certificate is self-signed, so it serves as its own authority and the client can keep
    // verification switched on.
    tls.set_ca_cert_path((certs.path / "cert.pem").c_str());
    tls.enable_server_certificate_verification(true);
    auto r = tls.Get("/connectivity");
    ASSERT_TRUE(r) << httplib::to_string(r.error());
    EXPECT_EQ(r->status, 200);
    // If the file is missing, an empty object is parsed instead, and the comparison below fails
    // without reading an empty optional.
    Json client = Json::parse(ReadWholeFile(server.settings().dataDir / "client.json").value_or("{}"));
    EXPECT_EQ(client["api"], "https://127.0.0.1:" + std::to_string(server.port()) + "/api/");
    // Plain HTTP on the TLS port gets no answer.
    EXPECT_FALSE(server.Client().Get("/connectivity"));
}

TEST(Front, AccessLogHasOneJsonLinePerRequestAndNoSecrets) {
    TestServer server(Backend::Sqlite);
    const std::filesystem::path log = server.settings().dataDir / "access.log";
    std::string token, cred;
    {
        cred = EncryptBlob("secret-player:secret-playera" + server.settings().pwdKey, server.settings().ivKey);
        auto c = server.Client();
        auto r = c.Post("/api/authenticate", httplib::Params{{"cred", cred}});
        token = Json::parse(r->body)["Token"];
        // The token is put in the query as well as in the header, to show that the log keeps
        // neither. The entry is later found under the bare path, without the query.
        c.Get("/api/getProgress?token=" + token, {{"token", token}, {"userid", "secret-player"}});
        c.Post("/api/saveProgress", "token=" + token + "&userid=secret-player&coincnt=1&currlevelnum=1&currlevel=0",
               "application/x-www-form-urlencoded");
        EXPECT_EQ(c.Get("/no/such/path")->status, 404);
    }
    // A line is written just after its answer has gone out.
    std::string text;
    // Waits for four lines, in at most 50 tries with 20 ms between them, so about a second. The
    // first try doesn't wait.
    for (int i = 0; i < 50 && std::count(text.begin(), text.end(), '\n') < 4; ++i) {
        if (i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        server.app().FlushAccessLog();
        text = ReadWholeFile(log).value_or("");
    }
    EXPECT_EQ(text.find(token), std::string::npos);
    // The first 40 characters are enough to find a credential that was logged cut short.
    EXPECT_EQ(text.find(cred.substr(0, 40)), std::string::npos);
    EXPECT_EQ(text.find("secret-player"), std::string::npos);
    std::istringstream lines(text);
    std::string line;
    std::vector<Json> entries;
    while (std::getline(lines, line)) entries.push_back(Json::parse(line));
    // Stops here on a wrong count, since entries[0] is read below.
    ASSERT_EQ(entries.size(), 4u);
    // Each line is written by the worker that answered, so neighbours may swap places.
    std::map<std::string, Json> byPath;
    // The four requests use four different paths, so the path can serve as the key; the size check
    // below confirms that none was overwritten.
    for (const Json& e : entries) byPath[e["path"].get<std::string>()] = e;
    ASSERT_EQ(byPath.size(), 4u);
    EXPECT_EQ(byPath["/api/getProgress"]["method"], "GET");
    EXPECT_EQ(byPath["/api/getProgress"]["status"], 200);
    EXPECT_EQ(byPath["/api/saveProgress"]["method"], "POST");
    EXPECT_EQ(byPath["/no/such/path"]["status"], 404);
    for (const char* key : {"t", "peer", "bytes", "us"}) EXPECT_TRUE(entries[0].contains(key)) << key;
}

TEST(Front, UnknownPathsAndMethodsAnswerJsonErrors) {
    TestServer server(Backend::Sqlite);
    auto c = server.Client();
    auto r = c.Get("/api/nothing");
    EXPECT_EQ(r->status, 404);
    EXPECT_EQ(Json::parse(r->body)["res"], false);
    // A known path with the wrong method is answered like an unknown path, with 404 and not 405.
    r = c.Get("/api/saveProgress");  // a POST path
    EXPECT_EQ(r->status, 404);
    // The body is both too large, at 102400 bytes, and not valid JSON. The answer 413 instead of
    // 400 shows that size is judged first.
    r = c.Post("/api/saveEvent", std::string(100 * 1024, '{'), "application/json");
    EXPECT_EQ(r->status, 413);
    // The same client object is used again, so a refused body must not stop it from being served.
    EXPECT_EQ(c.Get("/connectivity")->status, 200);
}

}  // namespace
}  // namespace brenvik::server::testing
