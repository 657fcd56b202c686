#include "platform/qt/qt_status_bar.h"

#include <QHBoxLayout>
#include <QLabel>

#include "platform/qt/qt_text.h"
#include "platform/qt/ui_thread.h"

namespace platform::qt {

namespace {
constexpr int kPartWidths[QtStatusBar::kPartCount] = {60, 800, 330};
const QColor kBackground(128, 128, 255);
}  // namespace

QtStatusBar::QtStatusBar(QWidget* parent) : QWidget(parent), texts_(kPartCount), red_(kPartCount, false)
{
    setFixedHeight(kHeight);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kBackground);
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 0, 0);
    layout->setSpacing(2);
    for (int part = 0; part < kPartCount; ++part) {
        auto* label = new QLabel(this);
        label->setFixedWidth(kPartWidths[part]);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        layout->addWidget(label);
        labels_.push_back(label);
    }
    layout->addStretch(1);
}

void QtStatusBar::SetPartText(int part, const Text& text)
{
    if (part < 0 || part >= kPartCount) return;
    {
        std::lock_guard<std::mutex> guard(textsMutex_);
        texts_[part] = text;
    }
    // The label shows whatever text is newest when the update runs, so
    // writes from several threads cannot leave it showing an older one.
    QLabel* label = labels_[part];
    RunOnThreadOf(label, [this, label, part] { label->setText(QStringFromGbk(PartText(part))); });
}

Text QtStatusBar::PartText(int part) const
{
    if (part < 0 || part >= kPartCount) return {};
    std::lock_guard<std::mutex> guard(textsMutex_);
    return texts_[part];
}

void QtStatusBar::SetPartTextRed(int part, bool red)
{
    if (part < 0 || part >= kPartCount) return;
    {
        std::lock_guard<std::mutex> guard(textsMutex_);
        red_[part] = red;
    }
    QLabel* label = labels_[part];
    RunOnThreadOf(label, [this, label, part] {
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, PartTextIsRed(part) ? QColor(255, 0, 0) : QColor(Qt::black));
        label->setPalette(colours);
    });
}

bool QtStatusBar::PartTextIsRed(int part) const
{
    if (part < 0 || part >= kPartCount) return false;
    std::lock_guard<std::mutex> guard(textsMutex_);
    return red_[part];
}

QLabel* QtStatusBar::PartLabel(int part) const
{
    if (part < 0 || part >= kPartCount) return nullptr;
    return labels_[part];
}

}  // namespace platform::qt
