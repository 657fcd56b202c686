// The watch over the desktop's notification area on the X server, with
// Debian's trayer as the tray host: a host that ends is told as soon as the
// X server reports it, without the watch keeping a timer of its own; a host
// that comes is only noted, and that later host's end is told again.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTest>

#include <iostream>
#include <memory>

#include "platform/qt/notification_area_watch.h"

namespace {

using platform::qt::NotificationAreaWatch;

// A notification area that goes is told within this time (the X server's
// report arrives at once; the margin is for a busy machine).
constexpr int kToldWithinMs = 3000;

class NotificationAreaWatchTest : public testing::Test {
protected:
    void TearDown() override { StopTray(); }

    // trayer docked at the top right; true once Qt finds it.
    bool StartTray()
    {
        tray_ = std::make_unique<QProcess>();
        tray_->start(QStringLiteral("trayer"), {"--edge", "top", "--align", "right", "--widthtype", "request",
                                                "--height", "32", "--SetDockType", "true"});
        return tray_->waitForStarted(10000) &&
               QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000);
    }

    void StopTray()
    {
        if (!tray_) return;
        tray_->kill();
        tray_->waitForFinished(5000);
        tray_.reset();
    }

    static bool HasTimers(QObject* object)
    {
        return !QAbstractEventDispatcher::instance()->registeredTimers(object).isEmpty();
    }

    std::unique_ptr<QProcess> tray_;
};

TEST_F(NotificationAreaWatchTest, TellsAHostsEndAsSoonAsTheServerReportsItWithoutPolling)
{
    ASSERT_TRUE(StartTray()) << "trayer did not start";
    NotificationAreaWatch watch;
    int gone = 0;
    watch.OnGone = [&gone] { ++gone; };
    EXPECT_FALSE(HasTimers(&watch)) << "the watch keeps a timer";
    QTest::qWait(300);
    EXPECT_EQ(gone, 0);

    QElapsedTimer since;
    since.start();
    StopTray();
    ASSERT_TRUE(QTest::qWaitFor([&gone] { return gone == 1; }, 10000)) << "the tray's end was not told";
    const qint64 toldMs = since.elapsed();
    std::cout << "[ figures  ] the tray's end was told " << toldMs << " ms after the host was ended\n";
    RecordProperty("toldMs", static_cast<int>(toldMs));
    EXPECT_LT(toldMs, kToldWithinMs);
    EXPECT_FALSE(HasTimers(&watch));
}

TEST_F(NotificationAreaWatchTest, AHostThatComesIsOnlyNotedAndItsEndIsToldAgain)
{
    NotificationAreaWatch watch;
    int gone = 0;
    watch.OnGone = [&gone] { ++gone; };

    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(StartTray()) << "trayer did not start, round " << round;
        QTest::qWait(300);
        EXPECT_EQ(gone, round - 1) << "a host that came was told as gone, round " << round;
        StopTray();
        EXPECT_TRUE(QTest::qWaitFor([&] { return gone == round; }, kToldWithinMs))
            << "the host's end was not told, round " << round;
    }
    EXPECT_FALSE(HasTimers(&watch));
}

}  // namespace
