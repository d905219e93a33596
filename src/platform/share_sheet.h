#pragma once
// The desktop's share sheet: "sharing" one picture with a subject and a text copies the picture
// into the user's pictures folder (xdg-user-dir PICTURES where it answers, else ~/Pictures),
// under Brenvik/, and puts the subject and text on the clipboard. Headless runs write into
// the data folder instead (shares/) and touch no clipboard, so tests leave the user's folders
// alone. Every share made this run is recorded.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace brenvik {

struct ShareRecord {
    std::filesystem::path file;  // where the picture was put
    std::string subject;
    std::string text;
};

class ShareSheet {
public:
    static ShareSheet& Shared();

    // Headless runs keep shares in the data folder.
    void SetHeadless(bool headless) { headless_ = headless; }

    // Copies picture to <target folder>/<fileStem>.png (replacing one of that name) and puts
    // subject and text on the clipboard. nullopt, with a log line, when the picture cannot be
    // copied.
    std::optional<ShareRecord> Share(const std::filesystem::path& picture, const std::string& fileStem,
                                     const std::string& subject, const std::string& text);

    // Where shared pictures go.
    std::filesystem::path TargetFolder() const;

    const std::vector<ShareRecord>& shares() const { return shares_; }

private:
    bool headless_ = false;
    std::vector<ShareRecord> shares_;
};

}  // namespace brenvik
