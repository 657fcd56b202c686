#pragma once
// A status bar of three parts side by side (named in platform/controls.h):
// the caption part (60 px) names what the message part reports, the message
// part carries the program's messages, and the market reach part (330 px),
// at the right end, tells whether the grid is current. The message part
// takes the width the other two leave (800 px in a bar 1200 px wide),
// whatever its text. The caption and message parts are labels; the market
// reach part, the last, is a flat push button (Tab reaches it, Space presses
// it, assistive technology reads it as a button) whose press runs
// OnLastPartPressed. A part whose text is "red" (a warning state) shows it
// white on a dark red fill, legible as black on the bar's lavender is;
// other parts show black text on the bar. Texts, colours and the tooltip
// may be written from any thread; the widgets are updated on the
// user-interface thread.
#include <QWidget>

#include <mutex>
#include <vector>

#include "platform/controls.h"

class QLabel;
class QPushButton;

namespace platform::qt {

class QtStatusBar : public QWidget, public platform::StatusBar {
    Q_OBJECT

public:
    explicit QtStatusBar(QWidget* parent = nullptr);

    void SetPartText(int part, const Text& text) override;
    Text PartText(int part) const override;
    void SetPartTextRed(int part, bool red) override;
    bool PartTextIsRed(int part) const override;
    void SetPartToolTip(int part, const Text& tip) override;
    Text PartToolTip(int part) const override;

    static constexpr int kHeight = 20;
    // The label of the caption or message part; null for the last part, which
    // is a button.
    QLabel* PartLabel(int part) const;
    // The widget of any part.
    QWidget* PartWidget(int part) const;
    QPushButton* LastPartButton() const { return lastPart_; }

private:
    mutable std::mutex textsMutex_;
    std::vector<Text> texts_;
    std::vector<bool> red_;
    Text lastPartTip_;
    std::vector<QWidget*> parts_;
    QPushButton* lastPart_ = nullptr;
};

}  // namespace platform::qt
