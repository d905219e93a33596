#pragma once
// The real game scene on a headless engine, for the benchmarks and tests that drive it in
// their own process: SDL's dummy drivers, a fresh data folder (removed again at the end), the
// given asset folders, a fixed seed, online when told. ok() says whether the scene was loaded;
// error() why not.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/asset_paths.h"
#include "platform/engine.h"

namespace brenvik {

class HeadlessGame {
  public:
    struct Options {
        std::string name = "game";  // part of the data folder's name
        AssetRoots roots;           // the content folders, in order (see AssetPaths)
        int width = 1080;
        int height = 1920;
        unsigned seed = 1;
        // A client.json: the game plays online against the server it names (the first
        // start's sign-in, parameters, ads ...). Empty: requests stay as they are set.
        std::filesystem::path online;
    };

    explicit HeadlessGame(Options options);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    Engine& engine() { return *engine_; }
    Scene& scene() { return *engine_->scene(); }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->StepFixed();
    }

  private:
    std::filesystem::path dataDir_;
    bool online_ = false;
    std::unique_ptr<Engine> engine_;
    std::string error_;
    bool ok_ = false;
    bool sdlStarted_ = false;
};

}  // namespace brenvik
