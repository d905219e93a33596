// The game's API. Answers keep the envelope the game reads: "res" (bool) and "response"; a
// refused token is "res" false with "response" "10002" and HTTP 200, so the game renews it.
#include <nlohmann/json.hpp>

#include "clock.h"
#include "crypto.h"
#include "request_helpers.h"
#include "routes.h"

namespace brenvik::server {

namespace {

using Json = nlohmann::ordered_json;
using Form = std::multimap<std::string, std::string>;

// Counted in bytes, not letters: 300 two-byte letters make 600 bytes and are refused.
constexpr size_t kMaxTextField = 512;
// The largest signed 32-bit value; it bounds both the coin count and the level number that
// SaveProgress accepts.
constexpr long long kMaxCount = 2147483647;

// Text we store: valid UTF-8 without NUL bytes, not too long.
bool StorableText(const std::string& s, size_t max = kMaxTextField) {
    // The length is tested first, so an oversized text is not scanned. NUL is itself valid UTF-8,
    // hence the separate search for it.
    return s.size() <= max && IsUtf8(s) && s.find('\0') == std::string::npos;
}

// Sign-in plaintext: P ":" P letter pwdKey. Returns P.
std::optional<std::string> SignInPlayer(const std::string& plain, const std::string& pwdKey) {
    const size_t fixed = 2 + pwdKey.size();  // ":" + platform letter + pwdKey
    // What remains after the fixed part is two copies of P, so its length must be even. The size
    // test comes first because the subtraction is unsigned and would wrap on a short text; it also
    // rules out an empty P.
    if (plain.size() <= fixed || (plain.size() - fixed) % 2 != 0) return std::nullopt;
    // With a pwdKey of one letter K, fixed is 3. The text "ab:abxK" has 7 bytes, so k = (7 - 3) /
    // 2 = 2, the player is "ab", the colon is at index 2, the second copy starts at 3, the
    // platform letter is at 5 and the key at 6.
    const size_t k = (plain.size() - fixed) / 2;
    const std::string player = plain.substr(0, k);
    const char platform = plain[2 * k + 1];
    if (plain[k] != ':' || plain.compare(k + 1, k, player) != 0 || platform < 'a' ||
        platform > 'z' || plain.compare(2 * k + 2, std::string::npos, pwdKey) != 0)
        return std::nullopt;
    // The player id has a tighter limit than other text: 128 bytes instead of kMaxTextField.
    if (!StorableText(player, 128)) return std::nullopt;
    return player;
}

void TooMany(HttpResponse& res, const std::string& what) {
    res.SetHeader("Retry-After", "60");
    SendRefusal(res, 429, kTooMany, "too many " + what + "; try again in a minute");
}

// The form of a POST, or a 400 answer already sent.
std::optional<Form> RequireForm(const HttpRequest& req, HttpResponse& res) {
    auto form = FormFields(req);
    if (!form) SendRefusal(res, 400, kBadRequest, "the body must be a URL-encoded form");
    return form;
}

std::optional<std::string> Require(const Form& form, const char* name, HttpResponse& res) {
    auto v = Field(form, name);
    if (!v) SendRefusal(res, 400, kBadRequest, std::string("one field \"") + name + "\" is required");
    else if (!StorableText(*v)) {
        SendRefusal(res, 400, kBadRequest, std::string("field \"") + name + "\" is not valid text");
        return std::nullopt;
    }
    return v;
}

std::optional<std::string> RequireHeader(const HttpRequest& req, const char* name,
                                         HttpResponse& res) {
    if (!req.HasHeader(name)) {
        SendRefusal(res, 400, kBadRequest, std::string("header \"") + name + "\" is required");
        return std::nullopt;
    }
    std::string v = req.Header(name);
    if (!StorableText(v)) {
        SendRefusal(res, 400, kBadRequest, std::string("header \"") + name + "\" is not valid text");
        return std::nullopt;
    }
    return v;
}

// "0" or three non-negative integers joined by commas.
bool IsLevelPosition(const std::string& s) {
    if (s == "0") return true;
    int parts = 0;
    size_t start = 0;
    // The comparison is <= so that a trailing comma still yields a last, empty part. With < the
    // loop would end early and "4,5,6," would count as three parts.
    while (start <= s.size()) {
        size_t comma = s.find(',', start);
        std::string part = s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // The sign is tested separately because "-0" has the value 0 and would lie within the
        // range.
        if (!ParseInteger(part, 0, 1000000) || part[0] == '-') return false;
        ++parts;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts == 3;
}

void Authenticate(ServerContext& ctx, const HttpRequest& req, HttpResponse& res) {
    auto form = RequireForm(req, res);
    if (!form) return;
    auto cred = Field(*form, "cred");
    if (!cred || cred->empty()) return SendRefusal(res, 400, kBadRequest, "field \"cred\" is required");
    // A sign-in writes three rows: an address or a replayed credential signing in without
    // pause would grow the database and its log without end.
    const long long now = ctx.clock();
    if (!ctx.signInsPerAddress.Allow(CallerAddress(req, ctx.settings), now)) return TooMany(res, "sign-ins");
    auto plain = DecryptBlob(*cred, ctx.settings.ivKey);
    auto player = plain ? SignInPlayer(*plain, ctx.settings.pwdKey) : std::nullopt;
    if (!player) return SendRefusal(res, 403, kCredentialRefused, "credential refused");
    if (!ctx.signInsPerPlayer.Allow(*player, now)) return TooMany(res, "sign-ins");
    std::string token = ctx.players.SignIn(*player, ctx.settings.tokenHours * 3600LL, ctx.settings.liveTokensPerPlayer);
    SendJson(res, 200, {{"res", true}, {"response", "ok"}, {"Token", token}});
}

void GetGameParameters(ServerContext& ctx, const HttpRequest& req, HttpResponse& res) {
    auto maxdateText = RequireHeader(req, "maxdate", res);
    if (!maxdateText) return;
    auto geoText = RequireHeader(req, "geo", res);
    if (!geoText) return;
    std::string maxdate = NormaliseDateTime(*maxdateText);
    if (maxdate.empty())
        return SendRefusal(res, 400, kBadRequest,
                           "header \"maxdate\" must be yyyy-MM-dd HH:mm:ss or MM/dd/yyyy HH:mm:ss");
    std::string geo = *geoText;
    for (auto& c : geo) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!geo.empty() && (geo.size() != 2 || !std::isalpha(static_cast<unsigned char>(geo[0])) ||
                         !std::isalpha(static_cast<unsigned char>(geo[1]))))
        return SendRefusal(res, 400, kBadRequest, "header \"geo\" must be a two-letter country code");
    const std::string key = geo + "|" + maxdate;
    if (auto cached = ctx.parameterAnswers.Find(key)) {
        res.SetContent(*cached, "application/json");
        return;
    }

    Json par = Json::object();
    for (const auto& [name, value] : ctx.content.Parameters(geo)) par[name] = value;
    Json ordered = Json::object();
    for (const auto& name : ParameterNames()) ordered[name] = par[name];
    Json messages = Json::array();
    for (const ServerMessage& m : ctx.content.MessagesFor(geo))
        messages.push_back({{"messId", std::to_string(m.id)},
                            {"messType", m.type},
                            {"messTitle", m.title},
                            {"messBody", m.body},
                            {"messOrder", std::to_string(m.order)},
                            {"messGeo", m.geo}});
    Json shop = Json::array();
    for (const ShopItem& item : ctx.content.ShopItemsAfter(maxdate))
        shop.push_back({{"itemId", item.id},
                        {"itemName", item.name},
                        {"itemDesc", item.description},
                        {"itemType", item.type},
                        {"itemPrice", item.price},
                        {"itemCnt", item.count},
                        {"storeId", item.storeId},
                        {"date_format(insTime,'%Y-%m-%d %T')", item.insertedAt},
                        {"itemImage", Base64Encode(item.image)}});
    SendJson(res, 200, {{"parData", Json::array({ordered})}, {"msgData", messages}, {"shopData", shop}});
    ctx.parameterAnswers.Put(key, res.body);
}

// A daily puzzle is served from the moment its day has begun somewhere on Earth (UTC+14),
// not before, so nobody sees tomorrow's puzzle early.
constexpr long long kEarliestZoneSeconds = 14 * 3600;

void GetFile(ServerContext& ctx, const HttpRequest& req, HttpResponse& res) {
    if (!req.HasHeader("cred"))
        return SendRefusal(res, 400, kBadRequest, "header \"cred\" is required");
    // Every refused credential gets the same answer, whatever the reason: a blob that does not
    // decrypt (bad padding) and one that decrypts to something else must not be told apart,
    // or the answers decrypt blobs without the key.
    auto refuse = [&] { SendRefusal(res, 403, kCredentialRefused, "credential refused"); };
    auto missing = [&] { SendRefusal(res, 404, kBadRequest, "no such file"); };
    auto plain = DecryptBlob(req.Header("cred"), ctx.settings.ivKey);
    if (!plain) return refuse();
    auto named = [&](const std::string& prefix, const std::string& suffix) -> std::optional<std::string> {
        if (plain->size() <= prefix.size() + suffix.size() || plain->rfind(prefix, 0) != 0 ||
            plain->compare(plain->size() - suffix.size(), suffix.size(), suffix) != 0)
            return std::nullopt;
        return plain->substr(prefix.size(), plain->size() - prefix.size() - suffix.size());
    };
    if (auto date = named("dp:", ".json")) {
        if (!IsPlainFileName(*date + ".json")) return refuse();
        const long long day = ParseDate8(*date);
        if (day < 0 || day - kEarliestZoneSeconds > ctx.clock()) return missing();
        auto text = ctx.files.Daily(*date);
        if (!text) return missing();
        res.status = 200;
        res.SetContent(*text, "application/json");
        return;
    }
    if (auto folder = named("sp:", ".zip")) {
        if (!IsPlainFileName(*folder + ".zip")) return refuse();
        auto archive = ctx.files.SpecialArchive(*folder);
        if (!archive) return missing();
        res.status = 200;
        res.SetContent(*archive, "application/zip");
        return;
    }
    refuse();
}

// The progress row as both progress calls answer it.
Json ProgressJson(const Progress& p) {
    return {{"playerID", p.playerId}, {"coinCnt", p.coins}, {"currLevelNum", p.levelNumber}, {"currLevel", p.level}};
}

// A token the game did not send (a sign-in answer without one) is refused as an unknown one
// is, so that the game renews it instead of giving up on a 400.
bool RefuseMissingToken(const std::optional<std::string>& token, HttpResponse& res) {
    if (token && !token->empty()) return false;
    SendRefusal(res, 200, kTokenRefused, "token not accepted");
    return true;
}

void SaveProgress(ServerContext& ctx, const HttpRequest& req, HttpResponse& res) {
    auto form = RequireForm(req, res);
    if (!form) return;
    auto token = Field(*form, "token");
    if (RefuseMissingToken(token, res)) return;
    if (!StorableText(*token)) return SendRefusal(res, 400, kBadRequest, "field \"token\" is not valid text");
    auto userid = Require(*form, "userid", res);
    if (!userid) return;
    auto coinsText = Require(*form, "coincnt", res);
    if (!coinsText) return;
    auto levelNumText = Require(*form, "currlevelnum", res);
    if (!levelNumText) return;
    auto level = Require(*form, "currlevel", res);
    if (!level) return;
    auto coins = ParseInteger(*coinsText, 0, kMaxCount);
    if (!coins) return SendRefusal(res, 400, kBadRequest, "\"coincnt\" must be a whole number from 0");
    auto levelNum = ParseInteger(*levelNumText, 0, kMaxCount);
    if (!levelNum) return SendRefusal(res, 400, kBadRequest, "\"currlevelnum\" must be a whole number from 0");
    if (!IsLevelPosition(*level))
        return SendRefusal(res, 400, kBadRequest, "\"currlevel\" must be \"0\" or three numbers joined by commas");
    // The token names the player; "userid" is never trusted to choose whose progress changes.
    auto kept = ctx.players.SaveProgressFor(*token, {"", *coins, *levelNum, *level});
    if (!kept) return SendRefusal(res, 200, kTokenRefused, "token not accepted");
    SendJson(res, 200, {{"res", true}, {"response", ProgressJson(*kept)}});
}

void GetProgress(ServerContext& ctx, const HttpRequest& req, HttpResponse& res) {
    if (RefuseMissingToken(req.HasHeader("token") ? std::optional(req.Header("token")) : std::nullopt, res))
        return;
    auto token = RequireHeader(req, "token", res);
    if (!token) return;
    if (!RequireHeader(req, "userid", res)) return;
    auto p = ctx.players.ProgressFor(*token);
    if (!p) return SendRefusal(res, 200, kTokenRefused, "token not accepted");
    SendJson(res, 200, {{"res", true}, {"response", ProgressJson(*p)}});
}

void SaveEvent(ServerContext& ctx, const HttpRequest& req, HttpResponse& res) {
    // Events need no credential; the limit keeps one address from filling the table.
    if (!ctx.eventsPerAddress.Allow(CallerAddress(req, ctx.settings), ctx.clock())) return TooMany(res, "events");
    if (static_cast<long long>(req.body.size()) > ctx.settings.eventBodyLimit)
        return SendRefusal(res, 413, kBadRequest, "event body too large");
    Json body = Json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object())
        return SendRefusal(res, 400, kBadRequest, "the body must be a JSON object");
    Event e;
    const std::pair<const char*, std::string*> members[] = {
        {"geo", &e.geo}, {"uid", &e.uid}, {"oflid", &e.oflid},
        {"ename", &e.ename}, {"eval", &e.eval}, {"network", &e.network}};
    for (const auto& [name, out] : members) {
        auto it = body.find(name);
        if (it == body.end() || !it->is_string())
            return SendRefusal(res, 400, kBadRequest, std::string("member \"") + name + "\" must be a string");
        *out = it->get<std::string>();
        if (!StorableText(*out)) return SendRefusal(res, 400, kBadRequest, std::string("member \"") + name + "\" is not valid text");
    }
    if (e.ename.empty()) return SendRefusal(res, 400, kBadRequest, "member \"ename\" is empty");
    ctx.events.Add(e);
    SendJson(res, 200, {{"res", true}, {"response", "ok"}});
}

void SetTkn(ServerContext& ctx, const HttpRequest& req, HttpResponse& res) {
    auto form = RequireForm(req, res);
    if (!form) return;
    auto device = Require(*form, "d", res);
    if (!device) return;
    auto token = Require(*form, "tkn", res);
    if (!token) return;
    auto email = Require(*form, "userEmail", res);
    if (!email) return;
    auto geo = Require(*form, "geo", res);
    if (!geo) return;
    if (device->empty() || token->empty())
        return SendRefusal(res, 400, kBadRequest, "\"d\" and \"tkn\" must not be empty");
    ctx.push.SetToken(*device, *token, *email, *geo);
    SendJson(res, 200, {{"res", true}, {"response", "ok"}});
}

}  // namespace

void AddApiRoutes(HttpRoutes& http, ServerContext& ctx) {
    auto bind = [&ctx](void (*handler)(ServerContext&, const HttpRequest&, HttpResponse&)) {
        return [&ctx, handler](const HttpRequest& req, HttpResponse& res) { handler(ctx, req, res); };
    };
    http.Post("/api/authenticate", bind(Authenticate));
    http.Get("/api/getGameParameters", bind(GetGameParameters));
    http.Get("/api/getFile", bind(GetFile));
    http.Post("/api/saveProgress", bind(SaveProgress));
    http.Get("/api/getProgress", bind(GetProgress));
    http.Post("/api/saveEvent", bind(SaveEvent));
    http.Post("/api/setTkn", bind(SetTkn));
}

}  // namespace brenvik::server
