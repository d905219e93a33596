#pragma once
// The files getFile serves, kept in the server's own content folders: daily puzzles as
// DAILY/YYYYMMDD.json and special packs as SPECIAL/<folder>.zip. Names come from credentials,
// so a name is looked up only after it has been checked to be a plain file name.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace brenvik::server {

// The folder name of a special pack: its catalogue name without spaces, lower-cased.
std::string PackFolderName(const std::string& itemName);
// True for a name that can only mean a file directly inside a content folder.
bool IsPlainFileName(const std::string& name);

// What a pack's source folder holds: its level files, its picture and its colour file.
struct PackSource {
    std::vector<std::filesystem::path> levels;  // sorted by name
    std::filesystem::path picture, colour;
};
// Reads a pack folder; nullopt and a reason when something is missing or a level is not a
// level file.
std::optional<PackSource> ReadPackSource(const std::filesystem::path& dir, std::string* error);

// A level file's text with its "id" replaced; nullopt when the text is not a level file
// (a JSON object with "id", "letters" and a non-empty "words" list).
std::optional<std::string> CheckLevelText(const std::string& text, std::string* error);
std::optional<std::string> WithLevelId(const std::string& text, const std::string& id);

class ContentFiles {
public:
    ContentFiles(std::filesystem::path dailyDir, std::filesystem::path specialDir,
                 std::filesystem::path rotationDir)
        : daily_(std::move(dailyDir)), special_(std::move(specialDir)),
          rotation_(std::move(rotationDir)) {}

    // The puzzle of a UTC date "yyyyMMdd": its own file, else one of the rotation (its id made
    // "daily-yyyyMMdd" so two years never share saved progress).
    std::optional<std::string> Daily(const std::string& date8) const;
    bool HasOwnDaily(const std::string& date8) const;
    void PutDaily(const std::string& date8, const std::string& text) const;
    std::vector<std::string> DailyDates() const;

    std::optional<std::string> SpecialArchive(const std::string& folder) const;
    // Builds the archive (the pack's files under one root folder named `folder`) and stores it.
    void PutSpecial(const std::string& folder, const PackSource& source) const;
    std::vector<std::string> SpecialFolders() const;

    const std::filesystem::path& dailyDir() const { return daily_; }
    const std::filesystem::path& specialDir() const { return special_; }

private:
    std::filesystem::path daily_, special_, rotation_;
};

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

}  // namespace brenvik::server
