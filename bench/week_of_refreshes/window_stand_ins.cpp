#include "bench/week_of_refreshes/window_stand_ins.h"

#include <atomic>
#include <mutex>

#include "common/program_values.h"
#include "platform/controls.h"
#include "tests/support/fake_controls.h"

namespace week_bench {
namespace {

class ForgetfulTimer : public platform::Timer {
public:
    void SetInterval(int milliseconds) override { interval_ = milliseconds; }
    int Interval() const override { return interval_; }

private:
    std::atomic<int> interval_{0};
};

class ForgetfulTrayIcon : public platform::TrayIcon {
public:
    void ShowBalloon(const platform::Text&, const platform::Text&, platform::BalloonIcon, int,
                     const platform::BalloonSubject&) override
    {}
    void SetTip(const platform::Text& tip) override
    {
        std::lock_guard<std::mutex> guard(mutex_);
        tip_ = tip;
    }
    platform::Text Tip() const override
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return tip_;
    }
    void SetIconBytes(const platform::ByteArray&) override {}
    bool NotificationAreaExists() const override { return true; }

private:
    mutable std::mutex mutex_;
    platform::Text tip_;
};

}  // namespace

void InstallWindowStandIns(platform::Grid* grid)
{
    高级表格1 = grid;
    // The status bar of the tests keeps only the texts shown now.
    状态条1 = new test_support::RecordingStatusBar;
    时钟1 = new ForgetfulTimer;
    托盘图标1 = new ForgetfulTrayIcon;
}

}  // namespace week_bench
