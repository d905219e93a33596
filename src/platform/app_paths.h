#pragma once
// Where the game keeps its files: the persistent data folder (save file, settings, downloads)
// and the temporary cache folder. Defaults follow the XDG base directories; the command line's
// --data-dir puts both under one folder (tests use a fresh temporary folder).
#include <filesystem>
#include <string>

namespace brenvik {

namespace AppPaths {
// Set once at start-up; empty uses the defaults.
void SetDataDir(const std::filesystem::path& dir);
std::filesystem::path DataFolder();   // created on first use
std::filesystem::path CacheFolder();  // created on first use
std::string AppVersion();
void SetAppVersion(std::string version);
// A stable identifier of this install, made on first use and kept in the data folder.
std::string DeviceUniqueIdentifier();
// The id analytics events carry (their "uid"): random, kept in the data folder, and never the
// player id, which is the whole sign-in credential while events travel without one.
std::string AnalyticsIdentifier();
// The secret this install gives when it registers for push messages, binding its device id.
std::string PushDeviceSecret();
// 128 random bits as 32 lowercase hexadecimal digits; "" when the random source fails.
std::string NewRandomId();
// Pixels per inch the UI assumes (the desktop reports a phone-like 320 unless told otherwise).
float DisplayDensity();
void SetDisplayDensity(float dpi);
}  // namespace AppPaths

}  // namespace brenvik
