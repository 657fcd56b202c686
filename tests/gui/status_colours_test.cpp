// The text colour of the order grid over the status colours, as painted on
// the screen: white on the dark ones (blue, teal, grey, red), black on the
// light ones (silver, green, light blue) and on a row without colour. The
// light ones keep black text also where the desktop's own colours are dark.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPalette>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "common/grid_columns.h"
#include "common/status_words.h"
#include "platform/qt/qt_grid.h"
#include "platform/text.h"

namespace {

struct StatusColourCase {
    const char* what;
    std::optional<platform::ColourRef> background;
    QColor text;
};

const StatusColourCase kCases[] = {
    {"blue", status_colours::kDelivering, Qt::white},
    {"teal", status_colours::kRefused, Qt::white},
    {"grey", status_colours::kTransitWarehouse, Qt::white},
    {"red", status_colours::kOverdue, Qt::white},
    {"silver", status_colours::kSigned, Qt::black},
    {"green", status_colours::kSignedByAgent, Qt::black},
    {"light blue", status_colours::kShipped, Qt::black},
    {"none", std::nullopt, Qt::black},
};
constexpr int kCaseCount = sizeof kCases / sizeof kCases[0];

int Distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// A grid with one row per case, each coloured over all seven columns as the
// trace lookups colour a row, and a text of heavy strokes in every cell.
class StatusColours : public testing::Test {
protected:
    void SetUp() override
    {
        for (const StatusColourCase& c : kCases) {
            const int row = grid_->AppendRow();
            for (int column = 0; column < 7; ++column) grid_->SetCell(row, column, "HHHHHHHH");
            if (c.background) grid_->SetBackground(row, 0, 6, *c.background);
        }
        for (int column = 0; column < 7; ++column) grid_->SetColumnWidth(column, 120);
        grid_->SetCurrentCell(-1, 0);
        grid_->resize(900, 400);
    }

    void TearDown() override
    {
        grid_.reset();
        if (desktopPalette_) QApplication::setPalette(*desktopPalette_);
    }

    void Show()
    {
        grid_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid_.get()));
    }

    // The pixel of the cell that differs most from the cell's background:
    // the middle of a stroke of the text.
    QColor TextColourOf(const QImage& image, int row, int column) const
    {
        const QRect cell = grid_->visualRect(grid_->model()->index(row - 1, column));
        const qreal ratio = image.devicePixelRatio();
        const QColor background(image.pixel(QPointF(cell.topLeft() + QPoint(2, 2)).toPoint() * ratio));
        QColor farthest = background;
        for (int y = cell.top() + 1; y < cell.bottom(); ++y) {
            for (int x = cell.left() + 1; x < cell.right(); ++x) {
                const QColor pixel(image.pixel(QPointF(QPoint(x, y) * ratio).toPoint()));
                if (Distance(pixel, background) > Distance(farthest, background)) farthest = pixel;
            }
        }
        return farthest;
    }

    // Each row's text is painted in its case's colour: the strokes come
    // nearer to it than to the other one of black and white.
    void ExpectTextColours(bool includeUncoloured)
    {
        const QImage image = grid_->viewport()->grab().toImage();
        for (int i = 0; i < kCaseCount; ++i) {
            const StatusColourCase& c = kCases[i];
            if (!c.background && !includeUncoloured) continue;
            const QColor other = c.text == QColor(Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
            for (int column = 0; column < 7; ++column) {
                const QColor stroke = TextColourOf(image, i + 1, column);
                EXPECT_LT(Distance(stroke, c.text), Distance(stroke, other))
                    << c.what << ", column " << column << ": strokes painted in "
                    << stroke.name().toStdString();
            }
        }
    }

    std::unique_ptr<platform::qt::QtGrid> grid_ = std::make_unique<platform::qt::QtGrid>(kGridColumnCount);
    // The palette of the test program, while a test stands in another.
    std::optional<QPalette> desktopPalette_;
};

TEST_F(StatusColours, DarkStatusColoursGetWhiteTextAndLightOnesBlack)
{
    Show();
    ExpectTextColours(true);
}

TEST_F(StatusColours, LightStatusColoursKeepBlackTextUnderADarkDesktopTheme)
{
    // What a dark colour scheme of the desktop gives every widget.
    desktopPalette_ = QApplication::palette();
    QPalette dark = *desktopPalette_;
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::AlternateBase, QColor(50, 50, 50));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::WindowText, Qt::white);
    QApplication::setPalette(dark);
    Show();
    ExpectTextColours(false);
}

}  // namespace
