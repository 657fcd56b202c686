#include "platform/qt/qt_status_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/qt/qt_text.h"
#include "platform/qt/ui_thread.h"

namespace platform::qt {

namespace {
// Part 1's width is what parts 0 and 2 leave: 800 in a bar of 1200.
constexpr int kPartWidths[kStatusBarParts] = {60, 800, 330};
constexpr int kStretchingPart = kMessagePart;
// Beside the last part, as in a bar of 1200 with part 1 at 800.
constexpr int kRightMargin = 4;
const QColor kBackground(128, 128, 255);

// A part in a warning state is white text on a dark red fill (the close
// button's colours): red text on the bar's lavender could hardly be read,
// and the fill marks the state from afar. Other parts keep black text on
// the bar's background.
const QColor kWarningText(255, 255, 255);
const QColor kWarningBackground(128, 0, 0);

// The last part looks like the other parts (a sunken panel, text from the
// left) but is a button; its focus shows as a dotted frame.
QString LastPartStyle(bool warning)
{
    return QStringLiteral(
               "QPushButton { text-align: left; padding: 0 2px; border: 1px solid;"
               " border-color: #6060a0 #e0e0ff #e0e0ff #6060a0; background: %2;"
               " color: %1; }"
               "QPushButton:focus { border: 1px dotted %1; }"
               "QPushButton:pressed { background: %3; }")
        .arg(warning ? kWarningText.name() : QStringLiteral("#000000"),
             warning ? kWarningBackground.name() : QStringLiteral("transparent"),
             warning ? kWarningBackground.darker(125).name() : QStringLiteral("#a0a0ff"));
}
}  // namespace

QtStatusBar::QtStatusBar(QWidget* parent)
    : QWidget(parent), texts_(kStatusBarParts), red_(kStatusBarParts, false)
{
    setFixedHeight(kHeight);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kBackground);
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, kRightMargin, 0);
    layout->setSpacing(2);
    for (int part = 0; part < kMarketReachPart; ++part) {
        auto* label = new QLabel(this);
        if (part == kStretchingPart) {
            // However long its text, the part takes the width it is given.
            label->setMinimumWidth(0);
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        } else {
            label->setFixedWidth(kPartWidths[part]);
        }
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        layout->addWidget(label, part == kStretchingPart ? 1 : 0);
        parts_.push_back(label);
    }
    lastPart_ = new QPushButton(this);
    lastPart_->setFlat(true);
    lastPart_->setFixedSize(kPartWidths[kMarketReachPart], kHeight);
    lastPart_->setStyleSheet(LastPartStyle(false));
    lastPart_->setAutoDefault(false);
    connect(lastPart_, &QPushButton::clicked, this, [this] {
        if (OnLastPartPressed) OnLastPartPressed();
    });
    layout->addWidget(lastPart_);
    parts_.push_back(lastPart_);
}

void QtStatusBar::SetPartText(int part, const Text& text)
{
    if (part < 0 || part >= kStatusBarParts) return;
    {
        std::lock_guard<std::mutex> guard(textsMutex_);
        texts_[part] = text;
    }
    // The widget shows whatever text is newest when the update runs, so
    // writes from several threads cannot leave it showing an older one.
    QWidget* widget = parts_[part];
    RunOnThreadOf(widget, [this, widget, part] {
        const QString text = QStringFromGbk(PartText(part));
        if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(text);
        if (auto* button = qobject_cast<QPushButton*>(widget)) button->setText(text);
    });
}

Text QtStatusBar::PartText(int part) const
{
    if (part < 0 || part >= kStatusBarParts) return {};
    std::lock_guard<std::mutex> guard(textsMutex_);
    return texts_[part];
}

void QtStatusBar::SetPartTextRed(int part, bool red)
{
    if (part < 0 || part >= kStatusBarParts) return;
    {
        std::lock_guard<std::mutex> guard(textsMutex_);
        red_[part] = red;
    }
    QWidget* widget = parts_[part];
    RunOnThreadOf(widget, [this, widget, part] {
        const bool isRed = PartTextIsRed(part);
        QPalette colours = widget->palette();
        const QColor text = isRed ? kWarningText : QColor(Qt::black);
        colours.setColor(QPalette::WindowText, text);
        colours.setColor(QPalette::ButtonText, text);
        colours.setColor(QPalette::Window, isRed ? kWarningBackground : kBackground);
        widget->setPalette(colours);
        // A label fills its panel only while it warns; otherwise the bar's
        // own background shows through, as before.
        if (qobject_cast<QLabel*>(widget) != nullptr) widget->setAutoFillBackground(isRed);
        if (auto* button = qobject_cast<QPushButton*>(widget)) button->setStyleSheet(LastPartStyle(isRed));
    });
}

void QtStatusBar::SetPartToolTip(int part, const Text& tip)
{
    if (part != kMarketReachPart) return;
    {
        std::lock_guard<std::mutex> guard(textsMutex_);
        lastPartTip_ = tip;
    }
    RunOnThreadOf(lastPart_,
                  [this] { lastPart_->setToolTip(QStringFromGbk(PartToolTip(kMarketReachPart))); });
}

Text QtStatusBar::PartToolTip(int part) const
{
    if (part != kMarketReachPart) return Text();
    std::lock_guard<std::mutex> guard(textsMutex_);
    return lastPartTip_;
}

bool QtStatusBar::PartTextIsRed(int part) const
{
    if (part < 0 || part >= kStatusBarParts) return false;
    std::lock_guard<std::mutex> guard(textsMutex_);
    return red_[part];
}

QLabel* QtStatusBar::PartLabel(int part) const
{
    if (part < 0 || part >= kStatusBarParts) return nullptr;
    return qobject_cast<QLabel*>(parts_[part]);
}

QWidget* QtStatusBar::PartWidget(int part) const
{
    if (part < 0 || part >= kStatusBarParts) return nullptr;
    return parts_[part];
}

}  // namespace platform::qt
