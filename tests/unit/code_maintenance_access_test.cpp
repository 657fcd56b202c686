// Only a signed-in seller may open the code maintenance window.
#include <gtest/gtest.h>

#include <map>

#include "common/program_values.h"
#include "dictionary/code_maintenance_access.h"
#include "dictionary/dictionary_texts.h"

namespace {

class RecordingStatusBar : public platform::StatusBar {
public:
    void SetPartText(int part, const platform::Text& text) override { parts_[part] = text; }
    platform::Text PartText(int part) const override
    {
        auto found = parts_.find(part);
        return found == parts_.end() ? platform::Text() : found->second;
    }

private:
    std::map<int, platform::Text> parts_;
};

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

    RecordingStatusBar bar_;
    platform::StatusBar* savedBar_ = nullptr;
    platform::Text savedNick_;
};

TEST_F(CodeMaintenanceAccessTest, IsRefusedWithAStatusMessageBeforeSignIn)
{
    sellerNick.clear();
    EXPECT_FALSE(CodeMaintenanceAllowed());
    EXPECT_EQ(bar_.PartText(platform::kMessagePart), texts::kSignInToMaintainCodes);
}

TEST_F(CodeMaintenanceAccessTest, IsGrantedSilentlyToASignedInSeller)
{
    sellerNick = "seller";
    bar_.SetPartText(platform::kMessagePart, "before");
    EXPECT_TRUE(CodeMaintenanceAllowed());
    EXPECT_EQ(bar_.PartText(platform::kMessagePart), "before");
}

TEST_F(CodeMaintenanceAccessTest, IsRefusedWithoutAStatusBarToo)
{
    sellerNick.clear();
    状态条1 = nullptr;
    EXPECT_FALSE(CodeMaintenanceAllowed());
}

}  // namespace
