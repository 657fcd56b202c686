#include "shell/ui/main_window.h"

#include <QTimer>
#include <QUrl>
#include <QWebEngineProfile>
#include <algorithm>

#include "common/grid_columns.h"
#include "common/program_values.h"
#include "platform/messages.h"
#include "platform/qt/cookie_bridge.h"
#include "platform/qt/qt_browser_pane.h"
#include "platform/qt/qt_drawing_board.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_status_bar.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_timer.h"
#include "platform/qt/qt_tray_icon.h"
#include "platform/qt/shape_box.h"
#include "platform/qt/super_btn.h"
#include "platform/qt/window_edges.h"
#include "platform/start_times.h"
#include "shell/on_main_window_created.h"
#include "shell/shell_texts.h"
#include "shell/ui/form_pictures.h"
#include "shell/ui/status_filter_strip.h"
#include "web/endpoints.h"

namespace {

MainWindow* currentWindow = nullptr;

const QColor kWindowBackground(128, 128, 255);
// Places of the form, for the window's size of 1200 x 752.
const QRect kBrowserPanePlace(0, -20, 1200, 1080);
// The grid's place of the form; the status filter's strip takes its top.
const QRect kOrderGridPlace(10, 78, 1182, 640);
// How long the place stays unchanged before it is kept.
constexpr int kKeepPlaceDelayMs = 500;

// `place` with its size changed as much as the window's size changed from
// the form's.
QRect Grown(const QRect& place, const QSize& windowSize)
{
    return QRect(place.topLeft(), place.size() + QSize(windowSize.width() - MainWindow::kWidth,
                                                       windowSize.height() - MainWindow::kHeight));
}
// The longest the window's building waits for the browser pane's first
// request to leave.
constexpr int kFirstRequestWaitLimitMs = 1000;
// Text size 2 of 0..4 is the browser's medium size: no zoom.
constexpr double kMediumTextZoom = 1.0;

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QtFormWindow(parent, Qt::Window | Qt::FramelessWindowHint)
{
    currentWindow = this;
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Dorvan"));
    setWindowIcon(DrawFormIcon());
    resize(kWidth, kHeight);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kWindowBackground);
    setPalette(colours);

    // Created back to front: the browser pane at the bottom, the grid above
    // it, the title bar and the status bar in front of both.
    BuildBrowserPane();
    BuildOrderGrid();
    BuildTitleBar();
    BuildStatusBar();
    BuildMenus();
    BuildTimersAndTray();
    // The pane, when brought to the top, stays behind the title bar and the
    // status bar.
    // The resizing edges lie over everything, the title bar and the status
    // bar included.
    edges_ = new platform::qt::WindowEdges(this);
    超文本浏览框1_->KeepInFront({外形框1_, 状态条1_, edges_});
    keepPlaceTimer_ = new QTimer(this);
    keepPlaceTimer_->setSingleShot(true);
    keepPlaceTimer_->setInterval(kKeepPlaceDelayMs);
    connect(keepPlaceTimer_, &QTimer::timeout, this, [this] { KeepPlace(); });

    BuildChrome();
    BuildKeyboardOrder();

    PublishWindowControls();

    PlaceOnScreen();
    OnMainWindowCreated();
}

MainWindow::~MainWindow()
{
    if (keepPlaceTimer_->isActive()) KeepPlace();
    WithdrawWindowControls();
    if (currentWindow == this) currentWindow = nullptr;

    // The panes and their pages go before the profile they use: the pane
    // and the copies the send command made of it (siblings made after the
    // profile, which Qt would otherwise delete after it).
    for (auto* pane : findChildren<platform::qt::QtBrowserPane*>(Qt::FindDirectChildrenOnly)) delete pane;
    超文本浏览框1_ = nullptr;
}

MainWindow* MainWindow::Current()
{
    return currentWindow;
}

void MainWindow::BuildBrowserPane()
{
    // A profile without a storage name keeps cookies and cache in memory.
    browserProfile_ = new QWebEngineProfile(this);
    platform::MarkStartStage("browser-profile-made");
    // Before the first navigation: the pane starts with the cookies of the
    // store that every request of the program uses.
    platform::qt::AttachCookieJar(browserProfile_);
    platform::MarkStartStage("cookie-store-joined");
    // Silent: scripts never raise a dialog, and no page opens a new window.
    // The pane starts at the member home page.
    超文本浏览框1_ = new platform::qt::QtBrowserPane(
        browserProfile_, this, QUrl(platform::qt::QStringFromGbk(EndpointAddress(EndpointRole::MemberHome))));
    platform::MarkStartStage("first-navigation-issued");
    超文本浏览框1_->setObjectName(QStringLiteral("超文本浏览框1"));
    超文本浏览框1_->setGeometry(kBrowserPanePlace);
    超文本浏览框1_->setZoomFactor(kMediumTextZoom);
    platform::MarkStartStage("browser-pane-made");
    if (platform::StartTimesWanted()) {
        connect(
            超文本浏览框1_, &QWebEngineView::loadStarted, this,
            [] { platform::MarkStartStage("first-load-started"); }, Qt::SingleShotConnection);
        connect(
            超文本浏览框1_, &QWebEngineView::loadFinished, this,
            [] { platform::MarkStartStage("first-load-finished"); }, Qt::SingleShotConnection);
    }
    // The rest of the window is built once that request has left: building
    // it (its fonts above all) is long work on the thread that the browser
    // engine also needs to send the request.
    超文本浏览框1_->LetFirstRequestLeave(kFirstRequestWaitLimitMs);
    platform::MarkStartStage("first-request-left");
}

void MainWindow::BuildOrderGrid()
{
    高级表格1_ = new platform::qt::QtGrid(kGridColumnCount, this);
    高级表格1_->setObjectName(QStringLiteral("高级表格1"));
    高级表格1_->hide();
    statusFilter_ = new StatusFilterStrip(高级表格1_, this);
    PlaceOrderGrid(kOrderGridPlace);
}

void MainWindow::PlaceOrderGrid(const QRect& place)
{
    const int stripHeight = std::min(statusFilter_->sizeHint().height(), place.height() / 2);
    statusFilter_->setGeometry(place.x(), place.y(), place.width(), stripHeight);
    高级表格1_->setGeometry(place.adjusted(0, stripHeight, 0, 0));
}

void MainWindow::BuildStatusBar()
{
    状态条1_ = new platform::qt::QtStatusBar(this);
    状态条1_->setObjectName(QStringLiteral("状态条1"));
    状态条1_->SetPartText(platform::kCaptionPart, texts::kCurrentStatus);
    PlaceStatusBar();
}

// Like a Windows status bar, it keeps to the bottom edge at full width.
void MainWindow::PlaceStatusBar()
{
    if (状态条1_ == nullptr) return;
    状态条1_->setGeometry(0, height() - platform::qt::QtStatusBar::kHeight, width(),
                          platform::qt::QtStatusBar::kHeight);
}

void MainWindow::PlaceControls()
{
    // Resizes before the last control is built wait for the next.
    if (edges_ == nullptr) return;
    超文本浏览框1_->setGeometry(Grown(kBrowserPanePlace, size()));
    PlaceOrderGrid(Grown(kOrderGridPlace, size()));
    PlaceTitleBar();
    PlaceStatusBar();
    edges_->Follow();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceControls();
    NotePlaceChanged();
}
