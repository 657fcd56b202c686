// Only a signed-in seller may open the code maintenance window.
#include <gtest/gtest.h>

#include "common/program_values.h"
#include "dictionary/code_maintenance_access.h"
#include "dictionary/dictionary_texts.h"
#include "tests/support/fake_controls.h"

namespace {

// Saves the global status bar and seller nick and restores them afterwards, so other tests see
// them unchanged.
class CodeMaintenanceAccessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedBar_ = 状态条1;
        savedNick_ = sellerNick;
        状态条1 = &bar_;
    }
    void TearDown() override
    {
        状态条1 = savedBar_;
        sellerNick = savedNick_;
    }

    test_support::RecordingStatusBar bar_;
    platform::StatusBar* savedBar_ = nullptr;
    platform::Text savedNick_;
};

TEST_F(CodeMaintenanceAccessTest, IsRefusedWithAStatusMessageBeforeSignIn)
{
    // An empty sellerNick counts as not signed in.
    sellerNick.clear();
    EXPECT_FALSE(CodeMaintenanceAllowed());
    EXPECT_EQ(bar_.PartText(platform::kMessagePart), texts::kSignInToMaintainCodes);
}

TEST_F(CodeMaintenanceAccessTest, IsGrantedSilentlyToASignedInSeller)
{
    sellerNick = "seller";
    // Text set in advance shows that granting leaves the message part untouched.
    bar_.SetPartText(platform::kMessagePart, "before");
    EXPECT_TRUE(CodeMaintenanceAllowed());
    EXPECT_EQ(bar_.PartText(platform::kMessagePart), "before");
}

TEST_F(CodeMaintenanceAccessTest, IsRefusedWithoutAStatusBarToo)
{
    sellerNick.clear();
    // With no status bar there is nowhere to show the message, but access is still refused without
    // a crash.
    状态条1 = nullptr;
    EXPECT_FALSE(CodeMaintenanceAllowed());
}

}  // namespace
