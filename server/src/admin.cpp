#include "admin.h"

#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>

#include "ad_admin.h"
#include "clock.h"
#include "content_admin.h"
#include "report.h"
#include "request_helpers.h"

namespace fs = std::filesystem;

namespace brenvik::server {

// Returns a string literal, so the caller has nothing to free. Defaults are written out here as
// well as in the handlers (30 report days, 1 puzzle day, 5 letters), so a change to one must be
// made in both places.
const char* AdminUsage() {
    return R"(brenvik-server admin --data-dir DIR [--database URL] COMMAND

  params list
  params set [--country CC] NAME VALUE      NAME: hintCoins adCoins multLtrHintCoins
                                            wordHintCoins oneTimeRew dailyRew adFreq (minutes)
  shop add --name N [--desc D] [--type T] [--price P] [--count C] [--store-id S] [--image FILE]
  shop list
  special add DIR [--name N] [--desc D] [--price P] [--store-id S] [--image FILE]
                                            DIR holds level files (*.json), one picture (*.png)
                                            and one colour file (*.txt)
  special list
  message add --type S|L|P --title T --body B [--order N] [--country CC]
  message list
  message remove ID
  daily make [--date YYYYMMDD] [--days N] [--letters N] [--replace]
                                            puzzles from the level generator (default: today,
                                            1 day, 5 letters; dates with a puzzle keep it)
  daily upload --date YYYYMMDD FILE [--keep-id]
  daily list
  push send (--token T | --device D) --title T --msg M [--ttl-hours H]
  players list [--limit N]
  events list [--limit N] [--name NAME]
  report --out FILE [--days N]               one HTML page with charts (default 30 days)
  ads add --kind banner|interstitial|reward --picture FILE.png [--caption T] [--url U] [--weight N]
  ads list
  ads figures                               impressions, clicks and rewards per creative
  ads fill [RATE]                           share of ad requests that get a creative (0..1)
)";
}

namespace {

// Positional words and --name value options of one command.
struct Args {
    // Holds what is neither an option nor an option's value, in the order typed; the group and the
    // verb are already left out.
    std::vector<std::string> words;
    // An option given twice keeps its last value, since ParseArgs assigns into the map.
    std::map<std::string, std::string> options;
    std::set<std::string> flags;

    // The fallback stands in only for an absent option. One given with an empty value returns that
    // empty text.
    std::string Get(const std::string& name, const std::string& fallback = "") const {
        auto it = options.find(name);
        return it == options.end() ? fallback : it->second;
    }
    // Tests for presence, not content: an option given as an empty string passes.
    std::string Need(const std::string& name) const {
        auto it = options.find(name);
        if (it == options.end()) throw std::runtime_error("--" + name + " is required");
        return it->second;
    }
    // Only a typed value is held to the range min to max. The fallback is returned unchecked, so a
    // caller that takes it from the settings relies on the setting being sensible.
    long long Number(const std::string& name, long long fallback, long long min, long long max) const {
        auto it = options.find(name);
        if (it == options.end()) return fallback;
        auto v = ParseInteger(it->second, min, max);
        if (!v) throw std::runtime_error("--" + name + " must be a number from " + std::to_string(min) +
                                         " to " + std::to_string(max));
        return *v;
    }
};

// Reads in from index from onwards. With "daily make --days 3 --replace", from = 2 and "replace"
// among flagNames, the result is options days = "3" and flags {"replace"}. Only a double dash
// marks an option, so "-5" on its own counts as a word.
Args ParseArgs(const std::vector<std::string>& in, size_t from, const std::set<std::string>& flagNames) {
    Args a;
    for (size_t i = from; i < in.size(); ++i) {
        const std::string& s = in[i];
        if (s.rfind("--", 0) == 0) {
            std::string name = s.substr(2);
            if (flagNames.count(name)) {
                a.flags.insert(name);
            } else {
                // The next argument is taken as the value whatever it looks like, which is how
                // "--order -5" works. The increment also steps over it, so that it is not read
                // again as a word.
                if (i + 1 >= in.size()) throw std::runtime_error(s + " needs a value");
                a.options[name] = in[++i];
            }
        } else {
            a.words.push_back(s);
        }
    }
    return a;
}

// Gives the country in the upper-case form that GetGameParameters makes of the client's geo: "us"
// becomes "US". Without the option it is kAnyCountry, which is exempt from the two-letter rule.
std::string Country(const Args& a) {
    std::string c = a.Get("country", kAnyCountry);
    // The cast to unsigned char matters because toupper and isalpha are undefined for negative
    // char values, which bytes above 127 can be.
    for (auto& ch : c) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (c != kAnyCountry && (c.size() != 2 || !std::isalpha(static_cast<unsigned char>(c[0])) ||
                             !std::isalpha(static_cast<unsigned char>(c[1]))))
        throw std::runtime_error("--country must be a two-letter country code");
    return c;
}

// Turns a failed read into an exception, so a command stops before it stores anything from that
// file.
std::string ReadFileOrThrow(const fs::path& p) {
    auto text = ReadWholeFile(p);
    if (!text) throw std::runtime_error("cannot read " + p.string());
    return *text;
}

int ParamsCommand(ServerContext& ctx, const std::string& verb, const Args& a) {
    if (verb == "list") {
        const auto all = ctx.content.AllParameters();
        for (const auto& [country, name, value] : *all)
            std::printf("%s\t%s\t%lld\n", country.c_str(), name.c_str(), value);
        return 0;
    }
    if (verb == "set") {
        if (a.words.size() != 2) throw std::runtime_error("usage: params set [--country CC] NAME VALUE");
        const auto& names = ParameterNames();
        if (std::find(names.begin(), names.end(), a.words[0]) == names.end())
            throw std::runtime_error("unknown parameter " + a.words[0]);
        auto v = ParseInteger(a.words[1], 0, 2147483647);
        if (!v) throw std::runtime_error("VALUE must be a whole number from 0");
        ctx.content.SetParameter(Country(a), a.words[0], *v);
        std::printf("%s %s = %lld\n", Country(a).c_str(), a.words[0].c_str(), *v);
        return 0;
    }
    throw std::runtime_error("params: list or set");
}

void PrintShop(ServerContext& ctx, const std::string& type) {
    const auto items = ctx.content.ShopItems();
    for (const ShopItem& i : *items)
        if (type.empty() || i.type == type)
            std::printf("%lld\t%s\t%s\t%s\t%s\t%s\t%s\t%zu bytes of picture\n", i.id, i.insertedAt.c_str(),
                        i.type.c_str(), i.name.c_str(), i.price.c_str(), i.count.c_str(),
                        i.storeId.c_str(), i.image.size());
}

int ShopCommand(ServerContext& ctx, const std::string& verb, const Args& a) {
    if (verb == "list") {
        PrintShop(ctx, "");
        return 0;
    }
    if (verb == "add") {
        ShopItem item;
        item.name = a.Need("name");
        item.description = a.Get("desc");
        item.type = a.Get("type", "C");
        item.price = a.Get("price", "0");
        item.count = a.Get("count", "1");
        item.storeId = a.Get("store-id");
        // The file's contents go into the item, not its path. An unreadable file throws here,
        // before AddShopItem has run.
        if (a.options.count("image")) item.image = ReadFileOrThrow(a.Get("image"));
        std::printf("added item %lld\n", ctx.content.AddShopItem(item));
        return 0;
    }
    throw std::runtime_error("shop: add or list");
}

int SpecialCommand(ServerContext& ctx, const std::string& verb, const Args& a) {
    if (verb == "list") {
        // Shop rows and archive folders come from two separate stores, so both are printed and can
        // be compared.
        PrintShop(ctx, "S");
        for (const auto& folder : ctx.files.SpecialFolders())
            std::printf("archive\t%s.zip\n", folder.c_str());
        return 0;
    }
    if (verb == "add") {
        if (a.words.size() != 1) throw std::runtime_error("usage: special add DIR [--name N] ...");
        // PackListing is filled by position, so these values must stay in the order of its
        // members. The image is handed over as the option's text, not read here as "shop add"
        // does.
        PackListing listing{a.Get("name"), a.Get("desc"), a.Get("price", "0"), a.Get("store-id"),
                            a.Get("image")};
        std::string folder = AddSpecialPack(ctx, a.words[0], listing);
        std::printf("added special pack %s (archive %s.zip)\n", folder.c_str(), folder.c_str());
        return 0;
    }
    throw std::runtime_error("special: add or list");
}

int MessageCommand(ServerContext& ctx, const std::string& verb, const Args& a) {
    if (verb == "list") {
        const auto messages = ctx.content.Messages();
        for (const ServerMessage& m : *messages)
            std::printf("%lld\t%s\t%lld\t%s\t%s\t%s\n", m.id, m.type.c_str(), m.order, m.geo.c_str(),
                        m.title.c_str(), m.body.c_str());
        return 0;
    }
    if (verb == "add") {
        ServerMessage m;
        m.type = a.Need("type");
        if (m.type != "S" && m.type != "L" && m.type != "P")
            throw std::runtime_error("--type must be S (start-up), L (level start) or P (category done)");
        m.title = a.Need("title");
        m.body = a.Need("body");
        m.order = a.Number("order", 0, -1000000, 1000000);
        m.geo = Country(a);
        std::printf("added message %lld\n", ctx.content.AddMessage(m));
        return 0;
    }
    if (verb == "remove") {
        auto id = a.words.size() == 1 ? ParseInteger(a.words[0], 1, 9223372036854775807LL) : std::nullopt;
        if (!id) throw std::runtime_error("usage: message remove ID");
        if (!ctx.content.RemoveMessage(*id)) throw std::runtime_error("no message " + a.words[0]);
        std::printf("removed message %lld\n", *id);
        return 0;
    }
    throw std::runtime_error("message: add, list or remove");
}

int DailyCommand(ServerContext& ctx, const std::string& verb, const Args& a) {
    // The default date is the UTC day of the server's clock, which may differ from the operator's
    // local day.
    const std::string today = UtcDate8(ctx.clock());
    if (verb == "list") {
        for (const auto& d : ctx.files.DailyDates()) std::printf("%s\n", d.c_str());
        return 0;
    }
    if (verb == "make") {
        // The bounds on days and letters also keep the casts to int from losing anything. The
        // returned dates are those that got a new puzzle, so an empty result means that each date
        // kept its old one.
        auto dates = MakeDailyPuzzles(ctx, a.Get("date", today), static_cast<int>(a.Number("days", 1, 1, 3660)),
                                      static_cast<int>(a.Number("letters", 5, 3, 7)), a.flags.count("replace") > 0);
        for (const auto& d : dates) std::printf("made the daily puzzle of %s\n", d.c_str());
        if (dates.empty()) std::printf("every date already had a puzzle (--replace makes new ones)\n");
        return 0;
    }
    if (verb == "upload") {
        if (a.words.size() != 1) throw std::runtime_error("usage: daily upload --date YYYYMMDD FILE");
        // Unlike "make", an upload has no default date: leaving it out is an error, not today.
        std::string date = a.Need("date");
        PutDailyPuzzle(ctx, date, ReadFileOrThrow(a.words[0]), a.flags.count("keep-id") > 0);
        std::printf("stored the daily puzzle of %s\n", date.c_str());
        return 0;
    }
    throw std::runtime_error("daily: make, upload or list");
}

int PushCommand(ServerContext& ctx, const std::string& verb, const Args& a) {
    if (verb != "send") throw std::runtime_error("push: send");
    std::string token = a.Get("token");
    // A token given directly wins, and --device is then not looked at. Only without a token does
    // the device become required and its stored token get looked up.
    if (token.empty()) {
        auto found = ctx.push.TokenOfDevice(a.Need("device"));
        if (!found) throw std::runtime_error("no push token for device " + a.Get("device"));
        token = *found;
    }
    // The operator thinks in hours and the queue takes seconds: --ttl-hours 48 is passed on as
    // 172800. A typed value may be 1 to 8760 hours, that is 365 days.
    long long hours = a.Number("ttl-hours", ctx.settings.pushTtlHours, 1, 24 * 365);
    long long id = ctx.push.Queue(token, a.Need("title"), a.Need("msg"), hours * 3600);
    std::printf("queued push message %lld (waits %lld hours)\n", id, hours);
    return 0;
}

// Text that players sent, made safe for a terminal and for the tab-separated lines: control
// characters (tabs and line breaks among them, and the C1 controls that start escape
// sequences) and backslashes are written as \xHH or \u{HHHH}.
std::string Shown(const std::string& text) {
    std::string out;
    char buf[16];
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool c1 = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (c1) {
            std::snprintf(buf, sizeof buf, "\\u{%04X}", static_cast<unsigned char>(text[++i]));
            out += buf;
        } else if (c < 0x20 || c == 0x7F || c == '\\') {
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

int PlayersCommand(ServerContext& ctx, const std::string& verb, const Args& a) {
    if (verb != "list") throw std::runtime_error("players: list");
    for (const PlayerSummary& p : ctx.players.List(static_cast<int>(a.Number("limit", 50, 1, 100000)))) {
        std::printf("%s\tfirst %s\tlast %s", Shown(p.id).c_str(), UtcDateTime(p.createdAt).c_str(),
                    UtcDateTime(p.lastSeen).c_str());
        if (p.progress)
            std::printf("\tcoins %lld\tlevel %lld (%s)", p.progress->coins, p.progress->levelNumber,
                        p.progress->level.c_str());
        std::printf("\n");
    }
    return 0;
}

int EventsCommand(ServerContext& ctx, const std::string& verb, const Args& a) {
    if (verb != "list") throw std::runtime_error("events: list");
    for (const Event& e : ctx.events.Latest(static_cast<int>(a.Number("limit", 50, 1, 100000)), a.Get("name")))
        std::printf("%lld\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", e.id, UtcDateTime(e.at).c_str(), Shown(e.geo).c_str(),
                    Shown(e.uid).c_str(), Shown(e.oflid).c_str(), Shown(e.ename).c_str(), Shown(e.eval).c_str(),
                    Shown(e.network).c_str());
    return 0;
}

}  // namespace

int RunAdmin(ServerContext& ctx, const std::vector<std::string>& args) {
    try {
        if (args.empty()) throw std::runtime_error("no command");
        const std::string& group = args[0];
        // AdsAdmin receives the whole argument list, including the word "ads", and does its own
        // parsing.
        if (group == "ads") return AdsAdmin(ctx, args);
        if (group == "report") {
            // A report has no verb, so its options start at index 1. No flags are declared, so
            // each "--name" here must be followed by a value.
            Args a = ParseArgs(args, 1, {});
            fs::path out = a.Need("out");
            WriteReport(ctx, out, static_cast<int>(a.Number("days", 30, 1, 3660)));
            std::printf("wrote %s\n", out.string().c_str());
            return 0;
        }
        using Command = int (*)(ServerContext&, const std::string&, const Args&);
        // Handlers share one signature so that they fit this table, which is built on first use. A
        // new group needs an entry here and a line in AdminUsage.
        static const std::map<std::string, Command> commands = {
            {"params", ParamsCommand},   {"shop", ShopCommand},       {"special", SpecialCommand},
            {"message", MessageCommand}, {"daily", DailyCommand},     {"push", PushCommand},
            {"players", PlayersCommand}, {"events", EventsCommand}};
        auto command = commands.find(group);
        // The group is checked before the verb, so a mistyped group alone is called unknown and
        // not told that it lacks a verb.
        if (command == commands.end()) throw std::runtime_error("unknown command " + group);
        if (args.size() < 2) throw std::runtime_error(group + " needs a verb");
        // These flag names apply to all groups in the table. A new flag must be added to this set,
        // or ParseArgs will take the argument after it as its value.
        return command->second(ctx, args[1], ParseArgs(args, 2, {"replace", "keep-id"}));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brenvik-server admin: %s (admin --help lists the commands)\n", e.what());
        return 1;
    }
}

}  // namespace brenvik::server
