// Files the game writes: atomic replacement, unreadable files kept aside, the settings store,
// and the silent audio fallback.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/audio.h"
#include "platform/file_util.h"
#include "platform/settings_store.h"

using namespace brenvik;
namespace fs = std::filesystem;

namespace {

// The random number keeps runs apart, so files left by an earlier run cannot change the counts and
// names the tests expect. Each test removes its own folder at the end.
fs::path FreshDir() {
    std::random_device rd;
    fs::path p = fs::temp_directory_path() / ("brenvik-storage-" + std::to_string(rd()));
    fs::create_directories(p);
    return p;
}

TEST(Files, AtomicWriteReplacesWholeAndLeavesNoTemporaryFile) {
    fs::path dir = FreshDir();
    fs::path file = dir / "sub" / "save.json";
    // The folder "sub" does not exist yet, so the write has to create it.
    ASSERT_TRUE(WriteFileAtomic(file, "first"));
    ASSERT_TRUE(WriteFileAtomic(file, "second, longer"));
    EXPECT_EQ(ReadFile(file).value_or(""), "second, longer");
    // One entry means only save.json is there; a temporary file left beside it would make it 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "sub"), fs::directory_iterator{}), 1);
    // A target that cannot be written keeps nothing half-done and reports failure.
    fs::create_directories(dir / "blocked");
    EXPECT_FALSE(WriteFileAtomic(dir / "blocked", "x"));  // a folder is in the way
    EXPECT_TRUE(fs::is_directory(dir / "blocked"));
    fs::remove_all(dir);
}

TEST(Files, KeepAsideNeverOverwritesAnEarlierCopy) {
    fs::path dir = FreshDir();
    fs::path file = dir / "save.json";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // file is moved aside.
    std::ofstream(file) << "broken 1";
    fs::path first = KeepAside(file);
    std::ofstream(file) << "broken 2";
    fs::path second = KeepAside(file);
    EXPECT_EQ(first.filename(), "save.json.broken-1");
    EXPECT_EQ(second.filename(), "save.json.broken-2");
    EXPECT_EQ(ReadFile(first).value_or(""), "broken 1");
    // The file was moved, not copied, which leaves its name free for a new save.
    EXPECT_FALSE(fs::exists(file));
    fs::remove_all(dir);
}

TEST(Settings, ValuesPersistAndAnUnreadableFileIsKeptAside) {
    fs::path dir = FreshDir();
    fs::path file = dir / "settings.json";
    {
        // The block ends the first store's life before the file is read again, so the values below
        // come from disk.
        SettingsStore store(file);
        store.SetString("country", "NO");
        store.SetInt("PlayDate", 20261223);
        store.SetString("gone", "x");
        store.DeleteKey("gone");
    }
    SettingsStore again(file);
    EXPECT_EQ(again.GetString("country"), "NO");
    EXPECT_EQ(again.GetInt("PlayDate"), 20261223);
    EXPECT_FALSE(again.HasKey("gone"));
    EXPECT_EQ(again.GetString("missing", "fallback"), "fallback");

    std::ofstream(file, std::ios::trunc) << "{not json";
    SettingsStore broken(file);
    // The unreadable file is not partly used: the store starts empty, and the old content stays in
    // the copy.
    EXPECT_FALSE(broken.HasKey("country"));
    EXPECT_TRUE(fs::exists(dir / "settings.json.broken-1"));
    fs::remove_all(dir);
}

TEST(AudioOutput, OpensOnTheSilentDriverAndRefusesMissingSounds) {
    // Set before Open, because SDL reads the driver's name when audio starts.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio& audio = Audio::Shared();
    EXPECT_TRUE(audio.Open());
    EXPECT_FALSE(audio.PlayEffect("/nonexistent/sound.wav"));
    EXPECT_FALSE(audio.PlayMusic("/nonexistent/music.wav"));
    audio.Close();
    // This sound comes from the game's own assets, unlike the made-up paths above, so the refusal
    // tests the closed state.
    EXPECT_FALSE(audio.PlayEffect(BRENVIK_ASSETS "/sounds/word-correct.wav"));  // closed: silent
}

}  // namespace
