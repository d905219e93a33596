/*
 * Turns a settings file into the URLs, keys and timeouts of the online code, held in static fields
 * that the whole process shares. StartOnline calls Load, which checks the required values in local
 * variables before Set writes any field, so a rejected file cannot leave a mix of old and new
 * settings. On success the timeouts reach the request runner before it leaves offline mode; on
 * failure Clear empties the fields and the runner is set offline.
 */
#include "online/web_url.h"

#include "platform/file_util.h"
#include "platform/json_reader.h"
#include "platform/log.h"

namespace brenvik {

std::string WebUrl::common, WebUrl::authenticate, WebUrl::getParameters, WebUrl::getFiledata,
    WebUrl::saveProgress, WebUrl::getProgress, WebUrl::saveEvent, WebUrl::setTkn,
    WebUrl::publicIpUrl, WebUrl::geoUrl, WebUrl::connectivityTestUrl, WebUrl::pushUrl, WebUrl::IvKey, WebUrl::pwdKey;
RequestTimeouts WebUrl::timeouts;

namespace {
bool IsHttpUrl(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}
// Accepts bytes 0x20 to 0x7e. A multi-byte character fails, so a key that passes has as many
// characters as bytes.
bool Printable(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}
}  // namespace

void WebUrl::Set(const std::string& api, const std::string& publicIp, const std::string& geo,
                 const std::string& connectivity, const std::string& ivKey, const std::string& pwd) {
    common = api;
    authenticate = common + "authenticate";
    getParameters = common + "getGameParameters";
    getFiledata = common + "getFile";
    saveProgress = common + "saveProgress";
    getProgress = common + "getProgress";
    saveEvent = common + "saveEvent";
    setTkn = common + "setTkn";
    publicIpUrl = publicIp;
    geoUrl = geo;
    connectivityTestUrl = connectivity;
    IvKey = ivKey;
    pwdKey = pwd;
}

void WebUrl::Clear() {
    Set("", "", "", "", "", "");
    // With an empty base, Set leaves bare names such as "authenticate" in these fields, so they
    // are emptied after it.
    authenticate = getParameters = getFiledata = saveProgress = getProgress = saveEvent = setTkn = "";
    pushUrl = "";
    timeouts = {};
}

bool WebUrl::Load(const std::filesystem::path& file) {
    auto text = ReadFile(file);
    if (!text) {
        Log::Error("online settings " + file.string() + " cannot be read");
        return false;
    }
    std::string error;
    auto doc = JsonReader::Parse(*text, &error);
    if (!doc || !doc->is_object()) {
        Log::Error("online settings " + file.string() + " are not a JSON object " + error);
        return false;
    }
    using JsonReader::Str;
    std::string api = Str(*doc, "api"), ip = Str(*doc, "publicIpUrl"), geo = Str(*doc, "geoUrl"),
                test = Str(*doc, "connectivityTestUrl"), iv = Str(*doc, "ivKey"), pwd = Str(*doc, "pwdKey");
    const char* wrong = nullptr;
    // The first failing check names the key for the log; the value itself is not logged.
    if (!IsHttpUrl(api) || api.size() < 5 || api.substr(api.size() - 5) != "/api/") wrong = "api";
    else if (!IsHttpUrl(ip)) wrong = "publicIpUrl";
    else if (!IsHttpUrl(geo)) wrong = "geoUrl";
    else if (!IsHttpUrl(test)) wrong = "connectivityTestUrl";
    else if (iv.size() != 32 || !Printable(iv)) wrong = "ivKey";
    else if (pwd.size() != 6 || !Printable(pwd)) wrong = "pwdKey";
    if (wrong) {
        Log::Error("online settings " + file.string() + ": \"" + wrong + "\" is missing or malformed");
        return false;
    }
    Set(api, ip, geo, test, iv, pwd);
    pushUrl = Str(*doc, "pushUrl");
    if (!pushUrl.empty() && (!IsHttpUrl(pushUrl) || pushUrl.back() != '/')) pushUrl += "/";
    if (!IsHttpUrl(pushUrl)) pushUrl = "";
    // Optional, for tests that must see a timeout without waiting half a minute.
    RequestTimeouts t;
    if (double c = JsonReader::Num(*doc, "connectTimeout"); c > 0) t.connectSeconds = c;
    if (double r = JsonReader::Num(*doc, "requestTimeout"); r > 0) t.totalSeconds = r;
    timeouts = t;
    return true;
}

bool StartOnline(const std::filesystem::path& file) {
    WebRequests& web = WebRequests::Instance();
    if (file.empty() || !WebUrl::Load(file)) {
        // A failed Load keeps whatever an earlier one stored, so going offline has to empty it.
        WebUrl::Clear();
        web.SetOffline(true);
        return false;
    }
    web.SetTimeouts(WebUrl::timeouts);
    web.SetOffline(false);
    Log::Info("online with the server at " + WebUrl::common);
    return true;
}

}  // namespace brenvik
