/*
 * Recording implementations of the platform status bar, timer and tray icon for tests without a
 * window. The status bar and timer guard all their state with a mutex, and the tray icon its
 * balloons, since the program's threads set values while the test reads them back. The status bar
 * keeps text, a red flag and a count of times made red per part, plus one tooltip; the timer keeps
 * its current interval and every interval ever set; the tray icon keeps every balloon shown.
 */
#pragma once
// Stand-ins for the main window's status bar, timers and tray icon, so the
// order passes and the trace lookups run without any window.
#include <mutex>
#include <vector>

#include "platform/controls.h"

namespace test_support {

class RecordingStatusBar : public platform::StatusBar {
public:
    void SetPartText(int part, const platform::Text& text) override
    {
        std::lock_guard<std::mutex> guard(mutex_);
        // Parts outside 0 to kStatusBarParts - 1 are ignored, and read back as empty text.
        if (part >= 0 && part < platform::kStatusBarParts) texts_[part] = text;
    }
    platform::Text PartText(int part) const override
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return part >= 0 && part < platform::kStatusBarParts ? texts_[part] : platform::Text();
    }
    void SetPartTextRed(int part, bool red) override
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (part >= 0 && part < platform::kStatusBarParts) red_[part] = red;
        // Counts each call with red true, repeats included: red twice then not red gives
        // TimesMadeRed 2 and PartTextIsRed false.
        if (part >= 0 && part < platform::kStatusBarParts && red) ++redShown_[part];
    }
    // How often the part was made red so far.
    int TimesMadeRed(int part) const
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return part >= 0 && part < platform::kStatusBarParts ? redShown_[part] : 0;
    }
    bool PartTextIsRed(int part) const override
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return part >= 0 && part < platform::kStatusBarParts && red_[part];
    }
    void SetPartToolTip(int part, const platform::Text& tip) override
    {
        std::lock_guard<std::mutex> guard(mutex_);
        // Only the market reach part keeps a tooltip; tips for other parts are dropped and read
        // back as empty.
        if (part == platform::kMarketReachPart) tip_ = tip;
    }
    platform::Text PartToolTip(int part) const override
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return part == platform::kMarketReachPart ? tip_ : platform::Text();
    }
    // Forgets every text, colour and tooltip, as a bar just made shows.
    void Clear()
    {
        // Red counts are reset too, so TimesMadeRed restarts from 0.
        std::lock_guard<std::mutex> guard(mutex_);
        for (int part = 0; part < platform::kStatusBarParts; ++part) {
            texts_[part] = platform::Text();
            redShown_[part] = 0;
            red_[part] = false;
        }
        tip_ = platform::Text();
    }

private:
    mutable std::mutex mutex_;
    platform::Text texts_[platform::kStatusBarParts];
    int redShown_[platform::kStatusBarParts] = {};
    bool red_[platform::kStatusBarParts] = {};
    platform::Text tip_;
};

class RecordingTimer : public platform::Timer {
public:
    void SetInterval(int milliseconds) override
    {
        std::lock_guard<std::mutex> guard(mutex_);
        interval_ = milliseconds;
        // History keeps every call in order, repeats included; Interval is the last one, 0 before
        // any call.
        history_.push_back(milliseconds);
    }
    int Interval() const override
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return interval_;
    }
    std::vector<int> History() const
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return history_;
    }

private:
    mutable std::mutex mutex_;
    int interval_ = 0;
    std::vector<int> history_;
};

class RecordingTrayIcon : public platform::TrayIcon {
public:
    struct Balloon {
        platform::Text title, text;
        platform::BalloonIcon icon;
        int milliseconds;
        platform::BalloonSubject subject;
    };
    void ShowBalloon(const platform::Text& title, const platform::Text& text, platform::BalloonIcon icon,
                     int milliseconds, const platform::BalloonSubject& subject) override
    {
        std::lock_guard<std::mutex> guard(mutex_);
        // Each balloon keeps copies of all five arguments, in the order they were passed.
        balloons_.push_back({title, text, icon, milliseconds, subject});
    }
    void SetTip(const platform::Text& tip) override { tip_ = tip; }
    platform::Text Tip() const override { return tip_; }
    // Icon bytes are dropped, and a notification area is always reported present.
    void SetIconBytes(const platform::ByteArray&) override {}
    bool NotificationAreaExists() const override { return true; }
    std::vector<Balloon> Balloons() const
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return balloons_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Balloon> balloons_;
    platform::Text tip_;
};

}  // namespace test_support
