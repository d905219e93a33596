/*
 * Delivers a picture with its subject and text by one of two routes, and records the shares that
 * get through. Where WebShare is available and the run is not headless, the bytes go to it
 * directly. Otherwise the picture is copied into TargetFolder and the text goes to the clipboard.
 * SetHeadless affects both the route and the folder, so it has to be called before Share.
 */
#include "platform/share_sheet.h"

#include <SDL.h>

#include <cstdlib>
#include <system_error>

#include "platform/app_paths.h"
#include "platform/desktop_process.h"
#include "platform/file_util.h"
#include "platform/log.h"
#include "platform/web_share.h"

namespace brenvik {
namespace fs = std::filesystem;

namespace {

// The user's pictures folder: xdg-user-dir's answer when it names an existing folder other
// than home itself (it answers $HOME when nothing is configured), else ~/Pictures.
fs::path PicturesFolder() {
    const char* home = std::getenv("HOME");
    // An unset or empty HOME falls back to the temporary folder, so the result never becomes a
    // relative path.
    fs::path homeDir = home && *home ? fs::path(home) : fs::temp_directory_path();
    if (std::optional<std::string> out = DesktopProcess::Output({"xdg-user-dir", "PICTURES"})) {
        std::string dir = *out;
        while (!dir.empty() && (dir.back() == '\n' || dir.back() == '\r')) dir.pop_back();
        std::error_code ec;
        if (!dir.empty() && fs::path(dir).is_absolute() && fs::is_directory(dir, ec) &&
            !fs::equivalent(dir, homeDir, ec))
            return dir;
    }
    return homeDir / "Pictures";
}

}  // namespace

ShareSheet& ShareSheet::Shared() {
    static ShareSheet sheet;
    return sheet;
}

fs::path ShareSheet::TargetFolder() const {
    if (headless_) return AppPaths::DataFolder() / "shares";
    return PicturesFolder() / "Brenvik";
}

std::optional<ShareRecord> ShareSheet::Share(const fs::path& picture, const std::string& fileStem,
                                             const std::string& subject, const std::string& text) {
    if (WebShare::Available() && !headless_) {
        std::optional<std::string> bytes = ReadFile(picture);
        if (!bytes) {
            Log::Warning("cannot share " + picture.string() + ": it cannot be read");
            return std::nullopt;
        }
        WebShare::Share(*bytes, fileStem + ".png", subject, text);
        // No copy is made on this route, so the record names the source picture.
        ShareRecord record{picture, subject, text};
        shares_.push_back(record);
        return record;
    }
    fs::path folder = TargetFolder();
    fs::path target = folder / (fileStem + ".png");
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Copied only if the folder could be made; both steps share ec, so one check below covers
    // either failure.
    if (!ec) fs::copy_file(picture, target, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        Log::Warning("cannot share " + picture.string() + " as " + target.string() + ": " + ec.message());
        return std::nullopt;
    }
    // SDL's clipboard belongs to its video subsystem, so it is skipped when that is not running. A
    // clipboard failure is only logged, since the picture has already been copied.
    if (!headless_ && SDL_WasInit(SDL_INIT_VIDEO)) {
        std::string clip = subject + "\n" + text;
        if (SDL_SetClipboardText(clip.c_str()) != 0)
            Log::Warning(std::string("cannot put the share text on the clipboard: ") + SDL_GetError());
    }
    Log::Info("shared picture: " + target.string());
    ShareRecord record{target, subject, text};
    shares_.push_back(record);
    return record;
}

}  // namespace brenvik
