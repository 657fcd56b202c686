// Where the main window opens: its default place and a kept place made to
// fit the work area of a screen, and the place kept in the current user's
// registry from one run to the next, without a window.
#include "shell/main_window_place.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "platform/registry.h"
#include "tests/support/scratch_folder.h"

// Read by gtest in its messages.
std::ostream& operator<<(std::ostream& out, const WindowRect& rect)
{
    return out << rect.left << "," << rect.top << " " << rect.width << "x" << rect.height;
}

namespace {

using platform::RegistryHive;

// The key under the current user hive where the place is kept.
const platform::Text kMainWindowKey = "Software\\Dorvan\\MainWindow";

// The width is capped at 1200 and the height at 752, then the window is centred. For example, the
// area {0,32,1920,1048} gives left (1920−1200)/2 = 360 and top 32 + (1048−752)/2 = 180. When the
// area is smaller than the cap, that size takes the whole area's extent.
TEST(MainWindowPlace, TheDefaultPlaceIsCentredAndAsLargeAsTheWorkAreaAllows)
{
    const struct {
        const char* screen;
        WindowRect area;
        WindowRect place;
    } cases[] = {
        {"1920x1080 with a panel at the top", {0, 32, 1920, 1048}, {360, 180, 1200, 752}},
        {"1366x768 with a panel at the bottom", {0, 0, 1366, 728}, {83, 0, 1200, 728}},
        {"1280x720", {0, 0, 1280, 720}, {40, 0, 1200, 720}},
        {"a second screen to the right", {1920, 0, 1600, 900}, {2120, 74, 1200, 752}},
        {"1024x600 with a panel on the left", {48, 0, 976, 600}, {48, 0, 976, 600}},
        {"smaller than the smallest window", {0, 0, 800, 400}, {0, 0, 800, 400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        EXPECT_EQ(DefaultPlaceIn(c.area), c.place);
    }
}

// The minimum size is applied first, the size is then clipped to the area, and the window is
// shifted inside it. For example, {800,500,1000,600} ends past 1366 and past 30 + 738 = 768, so it
// moves to left 366 and top 768 − 600 = 168. {2500,200,1200,752} is clipped to height 738, which
// forces top 30, and shifted to left 166.
TEST(MainWindowPlace, AKeptPlaceIsBroughtWhollyInsideTheWorkAreaNoSmallerThanTheMinimum)
{
    const WindowRect area{0, 30, 1366, 738};
    const struct {
        const char* what;
        WindowRect kept;
        WindowRect place;
    } cases[] = {
        {"inside: unchanged", {100, 60, 1000, 600}, {100, 60, 1000, 600}},
        {"hanging over the right and bottom edges", {800, 500, 1000, 600}, {366, 168, 1000, 600}},
        {"above the panel and left of the screen", {-300, 0, 1000, 600}, {0, 30, 1000, 600}},
        {"larger than the area", {-10, -10, 1920, 1080}, {0, 30, 1366, 738}},
        {"on a screen no longer there", {2500, 200, 1200, 752}, {166, 30, 1200, 738}},
        {"smaller than the minimum", {50, 50, 300, 200}, {50, 50, 900, 480}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FitInArea(c.kept, area), c.place);
    }
    // The minimum is 900×480 at 0,0, or the whole area's size when that is smaller.
    EXPECT_EQ(MinimumSizeIn(area), (WindowRect{0, 0, 900, 480}));
    EXPECT_EQ(MinimumSizeIn({0, 0, 800, 400}), (WindowRect{0, 0, 800, 400}));
}

class KeptMainWindowPlaceTest : public ::testing::Test {
protected:
    // Every test needs the scratch registry; if it could not be made, the test stops here.
    void SetUp() override { ASSERT_TRUE(registry_.Made()); }

    // Reads one raw DWORD from the kept key, without the checks KeptMainWindowPlace applies.
    static std::optional<std::uint32_t> Value(const char* name)
    {
        return platform::RegistryReadDword(RegistryHive::CurrentUser, kMainWindowKey, name);
    }

    const test_support::ScratchRegistry registry_{"main_window_place"};
};

TEST_F(KeptMainWindowPlaceTest, ThePlaceAndTheMaximisedStateComeBackFromTheRegistry)
{
    // Before anything has been kept, there is no place.
    EXPECT_EQ(KeptMainWindowPlace(), std::nullopt);
    const MainWindowPlace places[] = {
        {{120, 80, 1000, 600}, false},
        {{-1500, -20, 1200, 752}, true},
    };
    for (const MainWindowPlace& place : places) {
        KeepMainWindowPlace(place);
        EXPECT_EQ(KeptMainWindowPlace(), std::optional<MainWindowPlace>(place));
    }
    // Only the last place's values remain. Its left of −1500 is stored as the 32-bit two's
    // complement 0xFFFFFA24, and the maximised state is stored as 1.
    EXPECT_EQ(Value("Left"), 0xFFFFFA24u);
    EXPECT_EQ(Value("Width"), 1200u);
    EXPECT_EQ(Value("Height"), 752u);
    EXPECT_EQ(Value("Maximised"), 1u);
}

TEST_F(KeptMainWindowPlaceTest, APlaceWithAValueMissingOrAnUnusableSizeIsNone)
{
    const struct {
        const char* what;
        const char* value;
        std::optional<std::uint32_t> data;  // none: the value is left out
    } cases[] = {
        {"no width", "Width", std::nullopt},
        {"no top", "Top", std::nullopt},
        {"width 0", "Width", 0},
        {"a negative height", "Height", 0xFFFFFF00u},
        {"a height beyond 16384", "Height", 16385},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the user's registry file gives every case an empty store, so no value from an
        // earlier case is left behind.
        std::filesystem::remove(registry_.CurrentUserFile());
        for (const char* name : {"Left", "Top", "Width", "Height"}) {
            // A case without data leaves its value unwritten, and every other value is written as
            // 500.
            if (std::string(name) == c.value && !c.data) continue;
            // 0xFFFFFF00 is −256 when read as signed, so together with 0 and 16385 it covers the
            // sizes that are refused.
            const std::uint32_t data = std::string(name) == c.value ? *c.data : 500u;
            ASSERT_TRUE(platform::RegistryWriteDword(RegistryHive::CurrentUser, kMainWindowKey, name, data));
        }
        EXPECT_EQ(KeptMainWindowPlace(), std::nullopt);
    }
    // Without "Maximised" the window is not maximised.
    for (const char* name : {"Left", "Top", "Width", "Height"})
        platform::RegistryWriteDword(RegistryHive::CurrentUser, kMainWindowKey, name, 600);
    EXPECT_EQ(KeptMainWindowPlace(),
              std::optional<MainWindowPlace>(MainWindowPlace{{600, 600, 600, 600}, false}));
}

}  // namespace
