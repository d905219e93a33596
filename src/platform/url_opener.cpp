#include "platform/url_opener.h"

#include "platform/desktop_process.h"
#include "platform/log.h"

namespace brenvik::UrlOpener {
namespace {
bool headless = false;
std::vector<std::string> opened;
}  // namespace

void SetHeadless(bool value) { headless = value; }
const std::vector<std::string>& Opened() { return opened; }

bool Open(const std::string& url) {
    bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!web) {
        Log::Warning("not a web address, not opened: " + url);
        return false;
    }
    opened.push_back(url);
    if (headless) return true;
    if (!DesktopProcess::Launch({"xdg-open", url})) {
        Log::Warning("cannot start xdg-open for " + url);
        return false;
    }
    return true;
}

}  // namespace brenvik::UrlOpener
