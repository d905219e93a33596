#include "platform/url_opener.h"

#include "platform/desktop_process.h"
#include "platform/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// A new tab, with no way back into the game's page.
EM_JS(int, brenvik_open_tab, (const char* url), {
    return window.open(UTF8ToString(url), '_blank', 'noopener') ? 1 : 0;
});
#endif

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
#ifdef __EMSCRIPTEN__
    // noopener makes window.open answer null even when the tab opened.
    brenvik_open_tab(url.c_str());
    return true;
#endif
    if (!DesktopProcess::Launch({"xdg-open", url})) {
        Log::Warning("cannot start xdg-open for " + url);
        return false;
    }
    return true;
}

}  // namespace brenvik::UrlOpener
