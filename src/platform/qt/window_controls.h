#pragma once
// The window controls of platform/window_controls.h on Qt widgets. Each
// watches a widget that stays its owner's; once the widget is gone the
// control does nothing and reads as hidden and empty.
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include "platform/qt/qt_text.h"
#include "platform/window_controls.h"

namespace platform::qt {

// A control on a widget of kind W: its visibility is the widget's own
// setting (not whether its window is on screen).
template <typename Interface, typename W = QWidget>
class WidgetBacked : public Interface {
public:
    explicit WidgetBacked(W* widget) : widget_(widget) {}
    void SetVisible(bool visible) override
    {
        if (widget_) widget_->setVisible(visible);
    }
    bool IsVisible() const override { return widget_ && !widget_->isHidden(); }

protected:
    QPointer<W> widget_;
};

// Visibility of any widget.
using WidgetControl = WidgetBacked<platform::Control>;

// A label's or a one-line edit box's text (plain text).
template <typename W>
class TextWidgetControl : public WidgetBacked<platform::TextControl, W> {
public:
    using WidgetBacked<platform::TextControl, W>::WidgetBacked;
    void SetText(const Text& text) override
    {
        if (this->widget_) this->widget_->setText(QStringFromGbk(text));
    }
    Text GetText() const override { return this->widget_ ? GbkFromQString(this->widget_->text()) : Text(); }
};

using LabelControl = TextWidgetControl<QLabel>;
using EditBoxControl = TextWidgetControl<QLineEdit>;

// A picture box on a label that scales its picture to its size.
class PictureBoxControl : public WidgetBacked<platform::PictureBox, QLabel> {
public:
    using WidgetBacked::WidgetBacked;
    void SetPictureBytes(const ByteArray& picture) override;
};

// A window's caption and icon.
class WindowControl : public platform::FormWindow {
public:
    explicit WindowControl(QWidget* window) : window_(window) {}
    void SetCaption(const Text& caption) override;
    Text Caption() const override;
    void SetIconBytes(const ByteArray& icoFile) override;
    ByteArray IconBytes() const override;

    // The icon of a Windows icon file; a null icon for bytes that are none.
    static QIcon IconOfFile(const ByteArray& icoFile);

private:
    QPointer<QWidget> window_;
    ByteArray iconBytes_;
};

}  // namespace platform::qt
