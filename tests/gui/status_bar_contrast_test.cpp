// The status bar's parts can be read in every state: as painted on the
// screen, the text stands out from the part's background by a contrast
// ratio of at least 4.5:1 (the WCAG ratio of relative luminances), the
// warning states as well as the normal ones, and the warning states still
// stand apart from the normal ones by their fill.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/qt/qt_status_bar.h"
#include "platform/text.h"
#include "tracking/market_reach.h"

namespace {

// The relative luminance of an sRGB colour.
double Luminance(const QColor& colour)
{
    const auto linear = [](int value) {
        const double s = value / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) + 0.0722 * linear(colour.blue());
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a part shows as painted: its background (the commonest colour
// inside its frame), its text (the pixel of strongest contrast to the
// background, the middle of a stroke) and how many pixels belong to text.
struct PaintedPart {
    QColor background;
    QColor text;
    int textPixels = 0;
};

PaintedPart Paint(platform::qt::QtStatusBar& bar, int part)
{
    const qreal ratio = bar.devicePixelRatioF();
    const QRect place = bar.PartWidget(part)->geometry().adjusted(2, 2, -2, -2);
    const QImage image = bar.grab(place).toImage();
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y) | 0xff000000u];
    PaintedPart painted;
    painted.background =
        QColor(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                   return a.second < b.second;
               })->first);
    painted.text = painted.background;
    for (const auto& [rgb, count] : counts) {
        const QColor colour(rgb);
        const double contrast = ContrastRatio(colour, painted.background);
        if (contrast > ContrastRatio(painted.text, painted.background)) painted.text = colour;
        if (contrast >= 1.5) painted.textPixels += count;
    }
    painted.textPixels = static_cast<int>(painted.textPixels / (ratio * ratio));
    return painted;
}

QString ShownText(const platform::qt::QtStatusBar& bar, int part)
{
    if (part == platform::kMarketReachPart) return bar.LastPartButton()->text();
    return bar.PartLabel(part)->text();
}

struct PartCase {
    const char* what;
    int part;
    platform::Text text;
    bool red;
};

// A moment of any day: its local time is shown.
constexpr long long kLastFresh = 1765593000;

PartCase StateOfTheLastPart(const char* what, ReachState state)
{
    return {what, platform::kMarketReachPart, MarketReachText(state, kLastFresh), MarketReachIsRed(state)};
}

TEST(StatusBarContrast, EveryPartTextStandsOutFromItsBackgroundByAtLeast4Point5To1)
{
    const PartCase cases[] = {
        StateOfTheLastPart("refreshing", ReachState::Refreshing),
        StateOfTheLastPart("fresh", ReachState::Fresh),
        StateOfTheLastPart("traces failed", ReachState::TracesFailed),
        StateOfTheLastPart("list incomplete", ReachState::ListIncomplete),
        StateOfTheLastPart("unreachable", ReachState::Unreachable),
        StateOfTheLastPart("signed out", ReachState::SignedOut),
        {"the message part", platform::kMessagePart, platform::GbkFromUtf8("读取5条订单物流信息"), false},
        {"the message part in red", platform::kMessagePart, platform::GbkFromUtf8("读取5条订单物流信息"),
         true},
    };
    platform::qt::QtStatusBar bar;
    bar.resize(1200, platform::qt::QtStatusBar::kHeight);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    const QColor barBackground = bar.palette().color(QPalette::Window);

    for (const PartCase& c : cases) {
        SCOPED_TRACE(c.what);
        bar.SetPartText(c.part, c.text);
        bar.SetPartTextRed(c.part, c.red);
        // The updates reach the widgets through the user-interface thread's
        // queue.
        const QString shown = QString::fromUtf8(platform::Utf8FromGbk(c.text).c_str());
        const QColor textColour = c.red ? QColor(Qt::white) : QColor(Qt::black);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return ShownText(bar, c.part) == shown &&
                       bar.PartWidget(c.part)->palette().color(QPalette::WindowText) == textColour;
            },
            5000));

        const PaintedPart painted = Paint(bar, c.part);
        EXPECT_GT(painted.textPixels, 20) << "the text is painted";
        EXPECT_GE(ContrastRatio(painted.text, painted.background), 4.5)
            << painted.text.name().toStdString() << " on " << painted.background.name().toStdString();
        if (c.red)
            EXPECT_GE(ContrastRatio(painted.background, barBackground), 3.0) << "a warning's fill stands out";
        else
            EXPECT_EQ(painted.background, barBackground) << "a normal part shows the bar's background";
        bar.SetPartTextRed(c.part, false);
    }
}

}  // namespace
