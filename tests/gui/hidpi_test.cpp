// The windows on a desktop scaled by 1.5 and by 2 (QT_SCALE_FACTOR) and on a
// 192-dpi desktop (QT_FONT_DPI, as Xft.dpi gives it): every window fits the
// screen and is drawn whole, its captions and the grid's texts inside their
// controls and no two controls of the title bar overlapping; the program's
// own pictures are drawn at the screen's pixel ratio and the seller's 32 x 32
// icon is shown at its full size, scaled. The scale is chosen before Qt
// starts, so these run in copies of this test program on displays of their
// own (own_display_copy.h); there the outer test's copy skips itself.
// DORVAN_SCREENSHOT_DIR keeps pictures of the windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "actions/ui/logistics_info_window.h"
#include "common/program_values.h"
#include "dictionary/ui/code_maintenance_window.h"
#include "main_window_sandbox.h"
#include "own_display_copy.h"
#include "platform/qt/qt_browser_pane.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_status_bar.h"
#include "platform/qt/shape_box.h"
#include "platform/qt/super_btn.h"
#include "platform/text.h"
#include "shell/ui/main_window.h"
#include "signin/icon_picture.h"

namespace {

constexpr const char* kScaleVariable = "DORVAN_TEST_HIDPI_SCALE";
// Each copy took up to 20 s on a busy machine (two processors' worth of
// work beside it, the MainWindowSize copy and other builds and tests);
// about twice that. The three copies together stay well inside ctest's
// limit for this test.
constexpr std::chrono::seconds kCopyTimeout{40};

double ScaleOfThisCopy()
{
    const char* scale = std::getenv(kScaleVariable);
    return scale != nullptr ? std::atof(scale) : 0.0;
}

TEST(HiDpi, AtDesktopScalesOfOneAndAHalfAndTwoEveryWindowIsDrawnWhole)
{
    if (ScaleOfThisCopy() > 0) GTEST_SKIP() << "the copies on their own desktops run the tests themselves";
    const struct {
        const char* desktop;
        const char* variable;
        const char* value;
        const char* scale;
    } desktops[] = {
        {"scaled by 1.5", "QT_SCALE_FACTOR", "1.5", "1.5"},
        {"scaled by 2", "QT_SCALE_FACTOR", "2", "2"},
        {"at 192 dpi", "QT_FONT_DPI", "192", "2"},
    };
    for (const auto& d : desktops) {
        SCOPED_TRACE(d.desktop);
        gui_test::OwnDisplayCopy copy{QStringLiteral("HiDpiOnItsOwnDesktop.*"),
                                      QStringLiteral("3200x2000x24"), QProcessEnvironment(), kCopyTimeout};
        copy.extraEnvironment.insert(QString::fromLatin1(kScaleVariable), QString::fromLatin1(d.scale));
        copy.extraEnvironment.insert(QString::fromLatin1(d.variable), QString::fromLatin1(d.value));
        const gui_test::CopyOutcome outcome = gui_test::RunOnOwnDisplay(copy);
        ASSERT_TRUE(outcome.endedInTime) << "the copy did not end within " << kCopyTimeout.count() << " s:\n"
                                         << outcome.output.toStdString();
        EXPECT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
        EXPECT_TRUE(outcome.output.contains(QStringLiteral("[  PASSED  ] 2 tests")))
            << outcome.output.toStdString();
    }
}

// The text a control shows, empty for one without text.
QString TextOf(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
    if (const auto* box = qobject_cast<const QComboBox*>(control)) return box->currentText();
    return QString();
}

// The control's text fits inside it, in its own font.
void ExpectTextFits(const QWidget* control)
{
    const QString text = TextOf(control);
    if (text.isEmpty()) return;
    const QFontMetrics metrics(control->font());
    EXPECT_LE(metrics.horizontalAdvance(text), control->contentsRect().width())
        << control->objectName().toStdString() << ": " << text.toStdString();
    EXPECT_LE(metrics.height(), control->height()) << control->objectName().toStdString();
}

void ExpectOnTheScreen(const QWidget* window)
{
    const QRect area = window->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(window->frameGeometry())) << window->objectName().toStdString();
}

void KeepPicture(QWidget* window, const char* name)
{
    const char* folder = std::getenv("DORVAN_SCREENSHOT_DIR");
    if (folder == nullptr || *folder == '\0') return;
    const QString scale = QString::fromLatin1(std::getenv(kScaleVariable));
    window->grab().save(QString::fromLocal8Bit(folder) + "/" + name + "-" + scale + ".png");
}

// Whether a control has been painted since the watch began.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* control) : control_(control) { control_->installEventFilter(this); }
    ~PaintWatch() override { control_->removeEventFilter(this); }
    PaintWatch(const PaintWatch&) = delete;
    PaintWatch& operator=(const PaintWatch&) = delete;

    bool Painted() const { return painted_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == control_ && event->type() == QEvent::Paint) painted_ = true;
        return false;
    }

private:
    QWidget* control_;
    bool painted_ = false;
};

class HiDpiOnItsOwnDesktop : public testing::Test {
protected:
    void SetUp() override
    {
        if (ScaleOfThisCopy() <= 0) GTEST_SKIP() << "runs on a desktop of its own (HiDpi)";
        ASSERT_TRUE(sandbox_.Enter("hidpi"));
        window_ = gui_test::MainWindowSandbox::OpenWindow();
        ASSERT_NE(window_, nullptr);
        // As the start of work leaves it.
        window_->超文本浏览框1()->SetVisible(false);
        window_->高级表格1()->SetVisible(true);
        window_->标签1()->SetText(platform::GbkFromUtf8("演示小店"));
        for (QWidget* control :
             {static_cast<QWidget*>(window_->标签3()), static_cast<QWidget*>(window_->编辑框1()),
              static_cast<QWidget*>(window_->超级按钮3())})
            control->show();
        gui_test::AppendOrderRow({"3367506495273710123", "买家一号", "", "中通快递 78912345678901", "运送中",
                                  "2026-12-12 08:30:00", "【杭州转运中心】已发出，下一站【宁波转运中心】"});
        状态条1->SetPartText(platform::kMessagePart, platform::GbkFromUtf8("已读取 12 个订单"));
        PaintWatch statusTextDrawn(window_->状态条1()->PartWidget(platform::kMarketReachPart));
        状态条1->SetPartText(platform::kMarketReachPart,
                             platform::GbkFromUtf8("订单列表未读全，上次刷新 10:20"));
        // Layout requests are posted before the paint and handled first (a
        // paint is posted at low priority), so once the last text given is
        // drawn every control above has its place and size.
        ASSERT_TRUE(QTest::qWaitFor([&] { return statusTextDrawn.Painted(); }, 10000))
            << "the status bar did not draw its new text";
    }

    void TearDown() override
    {
        window_.reset();
        sandbox_.Leave();
    }

    gui_test::MainWindowSandbox sandbox_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(HiDpiOnItsOwnDesktop, TheMainWindowIsDrawnWholeAtTheScreensPixelRatio)
{
    const double scale = ScaleOfThisCopy();
    EXPECT_DOUBLE_EQ(window_->devicePixelRatioF(), scale);
    ExpectOnTheScreen(window_.get());
    EXPECT_EQ(window_->size(), QSize(1200, 752));

    // The title bar: captions whole, no two controls over each other.
    const std::vector<QWidget*> titleBar = {window_->图片框1(),   window_->标签2(),    window_->标签1(),
                                            window_->标签3(),     window_->编辑框1(),  window_->超级按钮3(),
                                            window_->超级按钮2(), window_->超级按钮1()};
    for (size_t i = 0; i < titleBar.size(); ++i) {
        SCOPED_TRACE(titleBar[i]->objectName().toStdString());
        EXPECT_TRUE(window_->外形框1()->rect().contains(titleBar[i]->geometry()));
        ExpectTextFits(titleBar[i]);
        for (size_t j = i + 1; j < titleBar.size(); ++j)
            EXPECT_FALSE(titleBar[i]->geometry().intersects(titleBar[j]->geometry()))
                << titleBar[j]->objectName().toStdString();
    }

    // The status bar's texts whole.
    platform::qt::QtStatusBar* statusBar = window_->状态条1();
    for (int part = 0; part < platform::kStatusBarParts; ++part) ExpectTextFits(statusBar->PartWidget(part));

    // The grid's titles and rows readable: each title inside its column,
    // each row as high as its text.
    platform::qt::QtGrid* grid = window_->高级表格1();
    const QFontMetrics titles(grid->horizontalHeader()->font());
    for (int column = 0; column < 7; ++column) {
        if (grid->isColumnHidden(column)) continue;
        const QString title = grid->model()->headerData(column, Qt::Horizontal).toString();
        EXPECT_LE(titles.horizontalAdvance(title), grid->columnWidth(column)) << column;
    }
    EXPECT_GE(grid->horizontalHeader()->height(), titles.height());
    EXPECT_GE(grid->rowHeight(0), QFontMetrics(grid->font()).height());

    // The title bar's picture and the form's icon drawn at the pixel ratio.
    const QPixmap picture = window_->图片框1()->grab();
    EXPECT_DOUBLE_EQ(picture.devicePixelRatio(), scale);
    EXPECT_EQ(picture.width(), static_cast<int>(std::lround(48 * scale)));
    const QIcon icon = window_->windowIcon();
    const QPixmap iconPicture = icon.pixmap(QSize(32, 32), scale);
    EXPECT_GE(iconPicture.width(), static_cast<int>(std::lround(32 * scale)) - 1);
    EXPECT_EQ(QSizeF(iconPicture.size()) / iconPicture.devicePixelRatio(), QSizeF(32, 32));

    // The seller's icon, composed at 32 x 32 from the avatar: shown at its
    // full size, scaled.
    QByteArray avatar;
    QBuffer buffer(&avatar);
    buffer.open(QIODevice::WriteOnly);
    window_->图片框1()->pixmap().save(&buffer, "PNG");
    sellerAvatar = platform::ByteArray(avatar.constData(), avatar.constData() + avatar.size());
    ComposeIconPicture();
    BuildWindowIcon();
    sellerAvatar.clear();
    ASSERT_FALSE(window_->IconBytes().empty());
    const QPixmap sellerIcon = window_->windowIcon().pixmap(QSize(32, 32), scale);
    EXPECT_EQ(QSizeF(sellerIcon.size()) / sellerIcon.devicePixelRatio(), QSizeF(32, 32));
    KeepPicture(window_.get(), "main-window");
}

TEST_F(HiDpiOnItsOwnDesktop, TheDetailAndCodeMaintenanceWindowsFitTheScreenWithTheirTextsWhole)
{
    高级表格1->SetCurrentCell(1, 0);
    {
        LogisticsInfoWindow detail(window_.get());
        detail.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&detail));
        ExpectOnTheScreen(&detail);
        for (QWidget* control :
             {static_cast<QWidget*>(detail.按钮1()), static_cast<QWidget*>(detail.按钮2())})
            ExpectTextFits(control);
        KeepPicture(&detail, "detail-window");
    }
    CodeMaintenanceWindow codes(window_.get());
    codes.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&codes));
    ExpectOnTheScreen(&codes);
    for (QWidget* control : {static_cast<QWidget*>(codes.透明标签2()), static_cast<QWidget*>(codes.按钮1()),
                             static_cast<QWidget*>(codes.按钮2()), static_cast<QWidget*>(codes.组合框1())})
        ExpectTextFits(control);
    QTreeWidget* list = codes.超级列表框1();
    const QFontMetrics titles(list->header()->font());
    for (int column = 0; column < 2; ++column)
        EXPECT_LE(titles.horizontalAdvance(list->headerItem()->text(column)), list->columnWidth(column))
            << column;
    KeepPicture(&codes, "code-maintenance");
}

}  // namespace
