#include "shell/ui/main_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTableView>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "common/program_values.h"
#include "platform/messages.h"
#include "platform/qt/browser_pane.h"
#include "platform/qt/cookie_bridge.h"
#include "platform/qt/dialog_owner.h"
#include "platform/qt/grid_view.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/shape_box.h"
#include "platform/qt/status_bar.h"
#include "platform/qt/super_btn.h"
#include "platform/qt/timer.h"
#include "platform/qt/tray_icon.h"
#include "shell/main_window_created.h"
#include "shell/shell_texts.h"
#include "shell/ui/form_pictures.h"
#include "shell/ui/main_window_controls.h"
#include "web/endpoints.h"

namespace {

MainWindow* currentWindow = nullptr;

const QColor kWindowBackground(128, 128, 255);
const QRect kBrowserPanePlace(0, -20, 1200, 1080);
const QRect kOrderGridPlace(10, 78, 1182, 640);
// Text size 2 of 0..4 is the browser's medium size: no zoom.
constexpr double kMediumTextZoom = 1.0;

}  // namespace

MainWindow::MainWindow(platform::GridStore& orderGrid, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), orderGrid_(orderGrid)
{
    currentWindow = this;
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Dorvan"));
    setWindowIcon(DrawFormIcon());
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kWindowBackground);
    setPalette(colours);

    // Created back to front: the browser pane at the bottom, the grid above
    // it, the title bar and the status bar in front of both.
    BuildBrowserPane();
    高级表格1_ = platform::qt::CreateGridView(orderGrid_, this);
    高级表格1_->setObjectName(QStringLiteral("高级表格1"));
    高级表格1_->setGeometry(kOrderGridPlace);
    高级表格1_->hide();
    BuildTitleBar();
    BuildStatusBar();
    BuildMenus();
    BuildTimersAndTray();

    ::高级表格1 = &orderGrid_;
    ::状态条1 = 状态条1_;
    ::时钟1 = 时钟1_.get();
    ::时钟2 = 时钟2_.get();
    ::托盘图标1 = 托盘图标1_.get();
    platform::qt::SetDialogOwner(this);
    PublishWindowControls(*this);

    connect(超级按钮1_, &QPushButton::clicked, this, &MainWindow::OnCloseButtonClicked);

    CentreOnScreen();
    OnMainWindowCreated();
}

MainWindow::~MainWindow()
{
    WithdrawWindowControls(*this);
    if (::高级表格1 == &orderGrid_) ::高级表格1 = nullptr;
    if (::状态条1 == 状态条1_) ::状态条1 = nullptr;
    if (::时钟1 == 时钟1_.get()) ::时钟1 = nullptr;
    if (::时钟2 == 时钟2_.get()) ::时钟2 = nullptr;
    if (::托盘图标1 == 托盘图标1_.get()) ::托盘图标1 = nullptr;
    if (platform::qt::DialogOwner() == this) platform::qt::SetDialogOwner(nullptr);
    if (currentWindow == this) currentWindow = nullptr;

    // The pane and its page go before the profile they use.
    delete 超文本浏览框1_;
    超文本浏览框1_ = nullptr;
}

MainWindow* MainWindow::Current() { return currentWindow; }

void MainWindow::BuildBrowserPane()
{
    // A profile without a storage name keeps cookies and cache in memory.
    browserProfile_ = new QWebEngineProfile(this);
    // Before the first navigation: the pane starts with the cookies of the
    // store that every request of the program uses.
    platform::qt::AttachCookieJar(browserProfile_);
    // Silent: scripts never raise a dialog, and no page opens a new window.
    超文本浏览框1_ = platform::qt::QtBrowserPane::CreateView(browserProfile_, this);
    超文本浏览框1_->setObjectName(QStringLiteral("超文本浏览框1"));
    超文本浏览框1_->setGeometry(kBrowserPanePlace);
    超文本浏览框1_->setZoomFactor(kMediumTextZoom);
    超文本浏览框1_->setUrl(
        QUrl(platform::qt::QStringFromGbk(EndpointAddress(EndpointRole::MemberHome))));
}

void MainWindow::BuildStatusBar()
{
    状态条1_ = new platform::qt::StatusBar(this);
    状态条1_->setObjectName(QStringLiteral("状态条1"));
    状态条1_->SetPartText(0, texts::kCurrentStatus);
    PlaceStatusBar();
}

// Like a Windows status bar, it keeps to the bottom edge at full width.
void MainWindow::PlaceStatusBar()
{
    if (状态条1_ == nullptr) return;
    状态条1_->setGeometry(0, height() - platform::qt::StatusBar::kHeight, width(),
                         platform::qt::StatusBar::kHeight);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceStatusBar();
}

void MainWindow::CentreOnScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void MainWindow::RaiseBrowserPane()
{
    超文本浏览框1_->stackUnder(外形框1_);
}

void MainWindow::LowerBrowserPane()
{
    超文本浏览框1_->lower();
}

// Before a seller has signed in, closing ends the program at once.
void MainWindow::OnCloseButtonClicked()
{
    if (sellerNick.empty()) platform::EndProgram(0);
}
