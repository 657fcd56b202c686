#pragma once
// The window controls of platform/window_controls.h on Qt widgets. Each
// watches a widget that stays its owner's; once the widget is gone the
// control does nothing and reads as hidden and empty.
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include "platform/window_controls.h"

namespace platform::qt {

// Visibility of any widget.
class WidgetControl : public platform::Control {
public:
    explicit WidgetControl(QWidget* widget) : widget_(widget) {}
    void SetVisible(bool visible) override;
    // The widget's own setting (not whether its window is on screen).
    bool IsVisible() const override;

protected:
    QPointer<QWidget> widget_;
};

// A label's or a one-line edit box's text (plain text).
class LabelControl : public platform::TextControl {
public:
    explicit LabelControl(QLabel* label) : label_(label) {}
    void SetVisible(bool visible) override;
    bool IsVisible() const override;
    void SetText(const Text& text) override;
    Text GetText() const override;

private:
    QPointer<QLabel> label_;
};

class EditBoxControl : public platform::TextControl {
public:
    explicit EditBoxControl(QLineEdit* editBox) : editBox_(editBox) {}
    void SetVisible(bool visible) override;
    bool IsVisible() const override;
    void SetText(const Text& text) override;
    Text GetText() const override;

private:
    QPointer<QLineEdit> editBox_;
};

// A picture box on a label that scales its picture to its size.
class PictureBoxControl : public platform::PictureBox {
public:
    explicit PictureBoxControl(QLabel* label) : label_(label) {}
    void SetVisible(bool visible) override;
    bool IsVisible() const override;
    void SetPictureBytes(const ByteArray& picture) override;

private:
    QPointer<QLabel> label_;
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
