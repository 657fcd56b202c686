#pragma once
// The logistics detail window "物流信息": the whole trace of the grid's
// current row in a read-only text box 编辑框1, with 按钮1 "复制全部信息" and
// 按钮2 "关闭". It fills itself when it is made (the trace is requested
// then) and shows the welcome greeting in the main window's status bar
// however it is closed.
//
// A short text (the usual trace) goes into the box whole, its end shown.
// A hostile trace reply can make the text many megabytes long: then the box
// gets the text's beginning at once, read from the first part of the reply,
// so that the first screen is drawn without waiting for the rest; once it is
// drawn, the whole text is built and the rest follows in pieces from the
// event loop, whole lines at a time, so that the window (and the program)
// keeps answering while the box fills. TraceText() and the copy always give
// the whole text. A text with lines of thousands of characters is wrapped
// anywhere rather than at word boundaries.
//
// Threading: user-interface thread only.
#include <QDialog>
#include <QString>

#include "actions/logistics_info.h"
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
    // The whole text as built, with CR LF line ends (the box shows it with
    // its own line ends); built now if it has not been yet.
    const platform::Text& TraceText();
    // True once the box holds the whole text (from the start for a short
    // text).
    bool BoxHoldsWholeText() const { return !wholeTextPending_ && shownUpTo_ == shownText_.size(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnLogisticsInfoCreated();
    // Builds the whole text from the reply, if that has not been done yet.
    void EnsureWholeText();
    // Appends the next piece of the text to the box and comes back for the
    // one after it from the event loop.
    void AppendNextPiece();
    // Before text[from, to) goes into the box: a line of that text of some
    // thousands of characters makes the box wrap anywhere (see the .cpp).
    void WrapAnywhereForLongLines(qsizetype from, qsizetype to);

    QPlainTextEdit* 编辑框1_ = nullptr;
    QPushButton* 按钮1_ = nullptr;
    QPushButton* 按钮2_ = nullptr;
    TraceOfRow trace_;  // the reply, until the whole text is built from it
    platform::Text traceText_;
    bool wholeTextPending_ = false;  // the box shows the beginning of a text not yet built
    QString shownText_;              // the text as the box shows it, "\n" line ends
    qsizetype shownUpTo_ = 0;        // characters of shownText_ in the box so far
    qsizetype openLineLength_ = 0;   // length of the line the box ends in
};

// "查看快递信息": opens the window for the current row, modal and owned by the
// main window; returns when it is closed. Without a current row: nothing.
void ShowLogisticsInfo();
