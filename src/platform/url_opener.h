#pragma once
// Opens a web address in the desktop's browser (xdg-open). Only http and https addresses are
// opened; anything else is refused with a log line. Headless runs record the address instead.
#include <string>
#include <vector>

namespace brenvik::UrlOpener {

bool Open(const std::string& url);
void SetHeadless(bool headless);
// Addresses opened (or, headless, asked for) this run.
const std::vector<std::string>& Opened();

}  // namespace brenvik::UrlOpener
