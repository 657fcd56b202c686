#include "shell/ui/main_window_controls.h"

#include <QPointer>
#include <QTableView>
#include <QWebEngineView>

#include <memory>

#include "common/program_values.h"
#include "platform/qt/browser_pane.h"
#include "platform/qt/drawing_board_control.h"
#include "platform/qt/super_btn.h"
#include "platform/qt/timer.h"
#include "platform/qt/window_controls.h"
#include "shell/ui/main_window.h"
#include "shell/ui/state_dump.h"
#include "signin/login_page_driver.h"
#include "tracking/refresh.h"

namespace {

using namespace platform::qt;

// The pane of the main window. It covers the whole window, so in front of
// the grid means just behind the title bar and the status bar, which stay
// in front of it.
class MainWindowBrowserPane : public QtBrowserPane {
public:
    explicit MainWindowBrowserPane(MainWindow& window) : QtBrowserPane(window.超文本浏览框1()), window_(&window) {}

    void BringToTop() override
    {
        if (window_) window_->RaiseBrowserPane();
    }
    void SendToBottom() override
    {
        if (window_) window_->LowerBrowserPane();
    }

private:
    QPointer<MainWindow> window_;
};

struct PublishedControls {
    explicit PublishedControls(MainWindow& window)
        : owner(&window),
          pane(window),
          windowControl(&window),
          gridView(window.高级表格1()),
          pictureBox(window.图片框1()),
          label1(window.标签1()),
          label3(window.标签3()),
          editBox1(window.编辑框1()),
          searchButton(window.超级按钮3()),
          drawingBoard(window.画板1())
    {
    }

    MainWindow* owner;
    MainWindowBrowserPane pane;
    WindowControl windowControl;
    WidgetControl gridView;
    PictureBoxControl pictureBox;
    LabelControl label1;
    LabelControl label3;
    EditBoxControl editBox1;
    WidgetControl searchButton;
    DrawingBoardControl drawingBoard;
};

std::unique_ptr<PublishedControls> published;

template <typename Value, typename Mine>
void ClearIfMine(Value*& value, Mine* mine)
{
    if (value == mine) value = nullptr;
}

}  // namespace

void PublishWindowControls(MainWindow& window)
{
    published = std::make_unique<PublishedControls>(window);
    PublishedControls& controls = *published;
    超文本浏览框1 = &controls.pane;
    MainWindowControl = &controls.windowControl;
    高级表格1View = &controls.gridView;
    图片框1 = &controls.pictureBox;
    标签1 = &controls.label1;
    标签3 = &controls.label3;
    编辑框1 = &controls.editBox1;
    超级按钮3 = &controls.searchButton;
    画板1 = &controls.drawingBoard;

    ConnectLoginPageDriver(controls.pane);
    window.时钟1()->SetTickHandler(&OnRefreshTimer);
    StartStateDumpIfAsked(window);
}

void WithdrawWindowControls(MainWindow& window)
{
    StopStateDump(window);
    if (!published || published->owner != &window) return;
    PublishedControls& controls = *published;
    ClearIfMine(超文本浏览框1, static_cast<platform::BrowserPane*>(&controls.pane));
    ClearIfMine(MainWindowControl, static_cast<platform::FormWindow*>(&controls.windowControl));
    ClearIfMine(高级表格1View, static_cast<platform::Control*>(&controls.gridView));
    ClearIfMine(图片框1, static_cast<platform::PictureBox*>(&controls.pictureBox));
    ClearIfMine(标签1, static_cast<platform::TextControl*>(&controls.label1));
    ClearIfMine(标签3, static_cast<platform::TextControl*>(&controls.label3));
    ClearIfMine(编辑框1, static_cast<platform::TextControl*>(&controls.editBox1));
    ClearIfMine(超级按钮3, static_cast<platform::Control*>(&controls.searchButton));
    ClearIfMine(画板1, static_cast<platform::DrawingBoardControl*>(&controls.drawingBoard));
    published.reset();
}
