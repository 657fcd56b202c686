#pragma once
// A status bar of three parts side by side: part 0 (60 px) names what part 1
// reports, part 1 carries the program's messages, and part 2, at the right
// end, tells whether the grid is current. Together they fit the 1200-pixel
// main window. Texts and colours may be written from any thread; the labels
// are updated on the user-interface thread.
#include <QWidget>

#include <mutex>
#include <vector>

#include "platform/controls.h"

class QLabel;

namespace platform::qt {

class QtStatusBar : public QWidget, public platform::StatusBar {
    Q_OBJECT

public:
    explicit QtStatusBar(QWidget* parent = nullptr);

    void SetPartText(int part, const Text& text) override;
    Text PartText(int part) const override;
    void SetPartTextRed(int part, bool red) override;
    bool PartTextIsRed(int part) const override;

    static constexpr int kPartCount = 3;
    static constexpr int kHeight = 20;
    QLabel* PartLabel(int part) const;

private:
    mutable std::mutex textsMutex_;
    std::vector<Text> texts_;
    std::vector<bool> red_;
    std::vector<QLabel*> labels_;
};

}  // namespace platform::qt
