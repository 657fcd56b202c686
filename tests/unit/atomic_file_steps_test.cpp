// A replacement that fails tells which step failed and why.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/atomic_file.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::ReplaceFileThrough;
using platform::ReplaceStep;

// Each test works in its own scratch folder. Entries counts every name in it, so a count of 1
// means no temporary was left beside the target.
class AtomicFileStepsTest : public ::testing::Test {
protected:
    // Stops the test when the scratch folder has no path, before anything is written.
    void SetUp() override { ASSERT_FALSE(folder_.empty()); }
    size_t Entries() const
    {
        return static_cast<size_t>(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
    }
    const test_support::ScratchFolder scratch_{"dorvan-atomic-steps"};
    const std::string folder_ = scratch_.Path().string();
};

TEST_F(AtomicFileStepsTest, AFillerWritingThroughTheNameReplacesTheFile)
{
    const std::string target = folder_ + "/file";
    std::ofstream(target) << "old content, longer than the new";

    // The filler receives a descriptor and the temporary's name. This one ignores the descriptor,
    // reopens the temporary by name with truncation, and returns 0 to report success.
    const platform::ReplaceOutcome outcome =
        ReplaceFileThrough(target, [](int, const std::string& temporary) {
            std::ofstream(temporary, std::ios::trunc) << "new";
            return 0;
        });

    EXPECT_TRUE(outcome.Ok());
    std::ostringstream content;
    content << std::ifstream(target).rdbuf();
    EXPECT_EQ(content.str(), "new");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(AtomicFileStepsTest, AFailingOrThrowingFillerFailsTheWriteStepAndLeavesTheFileAsItWas)
{
    const std::string target = folder_ + "/file";
    std::ofstream(target) << "old";
    // The three fillers pair with errors[] by index: one returns ENOSPC after a full write, one
    // throws, and one is an empty function expected to give EINVAL.
    const platform::TemporaryFiller fillers[] = {
        [](int fd, const std::string&) { return ::write(fd, "half", 4) == 4 ? ENOSPC : EIO; },
        [](int, const std::string&) -> int { throw std::runtime_error("filler"); },
        platform::TemporaryFiller(),
    };
    const int errors[] = {ENOSPC, EIO, EINVAL};
    for (size_t i = 0; i < std::size(fillers); ++i) {
        const platform::ReplaceOutcome outcome = ReplaceFileThrough(target, fillers[i]);

        EXPECT_EQ(outcome.failedStep, ReplaceStep::Write) << i;
        EXPECT_EQ(outcome.error, errors[i]) << i;
        std::ostringstream content;
        content << std::ifstream(target).rdbuf();
        EXPECT_EQ(content.str(), "old");
        EXPECT_EQ(Entries(), 1u);
    }
}

}  // namespace
