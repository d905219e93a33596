// The renderer probe's remembered answer: reused while the display and the driver's files are
// unchanged, probed again otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/file_util.h"
#include "platform/renderer_choice.h"

namespace brenvik {
namespace {

TEST(RendererChoice, SoftwareRasterisersAreToldApart) {
    struct Case { const char* renderer; bool software; };
    for (Case c : {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
                   Case{"Google SwiftShader", true}, Case{"Mesa Intel(R) UHD Graphics 620", false},
                   Case{"NVIDIA GeForce RTX 3060/PCIe/SSE2", false}})
        EXPECT_EQ(IsSoftwareRasteriser(c.renderer), c.software) << c.renderer;
}

// Each case changes one thing from a state that was just accepted, so the display goes back to :7
// before the driver file is touched.
TEST(RendererChoice, ARememberedAnswerHoldsWhileTheDisplayAndTheDriverFilesAreUnchanged) {
    const auto dir = std::filesystem::temp_directory_path() / ("brenvik-probe-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto driver = dir / "libGL driver.so";  // a space in the path, as paths may have
    const auto cache = dir / "renderer-probe.txt";
    ASSERT_TRUE(WriteFileAtomic(driver, "one"));
    const char* display = std::getenv("DISPLAY");
    // The value is copied because a later setenv may overwrite or free what getenv returned. After
    // that, display only tells whether the variable was set at all.
    const std::string saved = display ? display : "";
    ::setenv("DISPLAY", ":7", 1);

    EXPECT_EQ(RememberedGlRenderer(cache), std::nullopt) << "nothing remembered yet";
    // The first line is the renderer's name and the others are library paths. The path that does
    // not exist must not spoil the answer while it stays missing.
    RememberGlRenderer(cache, "Some GPU 3000\n" + driver.string() + "\n/no/such/library.so");
    EXPECT_EQ(RememberedGlRenderer(cache), "Some GPU 3000");

    ::setenv("DISPLAY", ":8", 1);
    EXPECT_EQ(RememberedGlRenderer(cache), std::nullopt) << "another display";
    ::setenv("DISPLAY", ":7", 1);
    // The new content is 15 bytes instead of 3, so the file differs in size even if both writes
    // share a timestamp.
    ASSERT_TRUE(WriteFileAtomic(driver, "a driver update"));
    EXPECT_EQ(RememberedGlRenderer(cache), std::nullopt) << "a changed driver file";

    ASSERT_TRUE(WriteFileAtomic(cache, "not a probe file\n"));
    EXPECT_EQ(RememberedGlRenderer(cache), std::nullopt);
    std::filesystem::remove_all(dir);
    // A variable that was unset is removed again, since an empty DISPLAY is not the same as none.
    if (display) ::setenv("DISPLAY", saved.c_str(), 1); else ::unsetenv("DISPLAY");
}

}  // namespace
}  // namespace brenvik
