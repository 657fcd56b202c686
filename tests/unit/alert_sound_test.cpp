// Where the alert sound is taken from: the folder the program was started
// from, then the user's own folder of the program, then the sound theme's
// message sound; none of them, nothing.
#include "platform/alert_sound.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/text.h"
#include "tests/support/scoped_variable.h"

namespace fs = std::filesystem;

namespace {

// The sound's name as the program holds it (code page 936) and as the file
// system holds it.
const platform::Text kSoundName = platform::GbkFromUtf8("信息.mp3");
const fs::path kSoundFile("信息.mp3");  // the file system's names are UTF-8

// Sets an environment variable for the life of the object.
using test_support::ScopedVariable;

// A scratch world for one case: the folder the program was started from
// (made current), the user's data folder, and a stand-in for the sound
// theme's file. All is put back and removed at the end.
class SoundWorld {
public:
    SoundWorld()
        : root_(fs::temp_directory_path() / ("dorvan-alert-sound-" + std::to_string(::getpid()))),
          started_(root_ / "started-from"),
          data_(root_ / "data"),
          theme_(root_ / "theme" / "message.oga"),
          previous_(fs::current_path()),
          dataHome_("XDG_DATA_HOME", data_.native())
    {
        fs::remove_all(root_);
        fs::create_directories(started_);
        fs::create_directories(data_ / "dorvan");
        fs::create_directories(theme_.parent_path());
        fs::current_path(started_);
        platform::SetDefaultAlertSound(theme_.native());
    }
    ~SoundWorld()
    {
        platform::SetDefaultAlertSound({});
        fs::current_path(previous_);
        fs::remove_all(root_);
    }
    SoundWorld(const SoundWorld&) = delete;
    SoundWorld& operator=(const SoundWorld&) = delete;

    fs::path StartedFile() const { return started_ / kSoundFile; }
    fs::path UserFile() const { return data_ / "dorvan" / kSoundFile; }
    const fs::path& ThemeFile() const { return theme_; }
    const fs::path& Root() const { return root_; }

    static void Put(const fs::path& file) { std::ofstream(file) << "sound"; }

private:
    fs::path root_, started_, data_, theme_;
    fs::path previous_;
    ScopedVariable dataHome_;
};

enum class Found { StartedFolder, UserFolder, Theme, Nothing };

TEST(AlertSound, TheFirstPlaceHoldingTheSoundIsChosen)
{
    const struct {
        const char* what;
        bool inStartedFolder, inUserFolder, themeInstalled;
        Found expected;
    } cases[] = {
        {"the sound in every place", true, true, true, Found::StartedFolder},
        {"the sound in the folder started from only", true, false, false, Found::StartedFolder},
        {"the user's own sound and the theme's", false, true, true, Found::UserFolder},
        {"the user's own sound without the theme", false, true, false, Found::UserFolder},
        {"only the theme's sound", false, false, true, Found::Theme},
        {"no sound anywhere", false, false, false, Found::Nothing},
    };
    for (const auto& c : cases) {
        SoundWorld world;
        if (c.inStartedFolder) SoundWorld::Put(world.StartedFile());
        if (c.inUserFolder) SoundWorld::Put(world.UserFile());
        if (c.themeInstalled) SoundWorld::Put(world.ThemeFile());
        platform::FilePath expected;
        switch (c.expected) {
        case Found::StartedFolder: expected = kSoundFile.native(); break;
        case Found::UserFolder: expected = world.UserFile().native(); break;
        case Found::Theme: expected = world.ThemeFile().native(); break;
        case Found::Nothing: break;
        }
        EXPECT_EQ(platform::AlertSoundPath(kSoundName), expected) << c.what;
    }
}

TEST(AlertSound, FoldersNamedLikeTheSoundAreNoSound)
{
    SoundWorld world;
    fs::create_directories(world.StartedFile());
    fs::create_directories(world.UserFile());
    EXPECT_EQ(platform::AlertSoundPath(kSoundName), platform::FilePath()) << "the theme not installed";
    SoundWorld::Put(world.ThemeFile());
    EXPECT_EQ(platform::AlertSoundPath(kSoundName), world.ThemeFile().native());
}

TEST(AlertSound, TheNameNeverLeadsIntoAnotherFolder)
{
    SoundWorld world;
    SoundWorld::Put(world.Root() / kSoundFile);
    SoundWorld::Put(world.Root() / "data" / kSoundFile);
    SoundWorld::Put(world.ThemeFile());
    EXPECT_EQ(platform::AlertSoundPath(platform::GbkFromUtf8("../信息.mp3")), world.ThemeFile().native());
    EXPECT_EQ(platform::AlertSoundPath(""), platform::FilePath()) << "no name, no sound";
}

TEST(AlertSound, TheThemesMessageSoundIsTheDefault)
{
    EXPECT_EQ(platform::DefaultAlertSound(), "/usr/share/sounds/freedesktop/stereo/message.oga");
    platform::SetDefaultAlertSound("/elsewhere/bell.oga");
    EXPECT_EQ(platform::DefaultAlertSound(), "/elsewhere/bell.oga");
    platform::SetDefaultAlertSound({});
    EXPECT_EQ(platform::DefaultAlertSound(), "/usr/share/sounds/freedesktop/stereo/message.oga");
}

}  // namespace
