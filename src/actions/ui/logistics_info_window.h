#pragma once
// The logistics detail window "物流信息": the whole trace of the grid's
// current row in a read-only text box 编辑框1, with 按钮1 "复制全部信息" and
// 按钮2 "关闭". It fills itself when it is made (the trace is requested
// then) and shows the welcome greeting in the main window's status bar
// however it is closed.
#include <QDialog>

#include "platform/text.h"

class QPlainTextEdit;
class QPushButton;

class LogisticsInfoWindow : public QDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 612;
    static constexpr int kHeight = 682;

    explicit LogisticsInfoWindow(QWidget* owner);
    ~LogisticsInfoWindow() override;

    QPlainTextEdit* 编辑框1() const { return 编辑框1_; }
    QPushButton* 按钮1() const { return 按钮1_; }
    QPushButton* 按钮2() const { return 按钮2_; }
    // The text as built, with CR LF line ends (the box shows it with its own
    // line ends).
    const platform::Text& TraceText() const { return traceText_; }

private:
    void OnLogisticsInfoCreated();

    QPlainTextEdit* 编辑框1_ = nullptr;
    QPushButton* 按钮1_ = nullptr;
    QPushButton* 按钮2_ = nullptr;
    platform::Text traceText_;
};

// "查看快递信息": opens the window for the current row, modal and owned by the
// main window; returns when it is closed. Without a current row: nothing.
void ShowLogisticsInfo();
