#pragma once
// The window controls of platform/window_controls.h on Qt widgets: each is
// the widget itself, so the control a window builds and the control that
// window-less code dresses are one object. Used on the user-interface
// thread.
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>

#include "platform/qt/qt_text.h"
#include "platform/window_controls.h"

namespace platform::qt {

// A widget of kind W that is also the control `Interface`: its visibility is
// the widget's own setting (not whether its window is on screen).
template <typename W, typename Interface>
class QtControl : public W, public Interface {
public:
    using W::W;
    void SetVisible(bool visible) override { W::setVisible(visible); }
    bool IsVisible() const override { return !W::isHidden(); }
};

// A label's or a one-line edit box's text (plain text).
template <typename W>
class QtTextControl : public QtControl<W, platform::TextControl> {
public:
    using QtControl<W, platform::TextControl>::QtControl;
    void SetText(const Text& text) override { W::setText(QStringFromGbk(text)); }
    Text GetText() const override { return GbkFromQString(W::text()); }
};

using QtLabel = QtTextControl<QLabel>;
using QtEditBox = QtTextControl<QLineEdit>;

// A picture box on a label that scales its picture to its size.
class QtPictureBox : public QtControl<QLabel, platform::PictureBox> {
public:
    using QtControl::QtControl;
    void SetPictureBytes(const ByteArray& picture) override;
};

// A window of the program: its caption and icon.
class QtFormWindow : public QWidget, public platform::FormWindow {
public:
    using QWidget::QWidget;
    void SetVisible(bool visible) override { setVisible(visible); }
    bool IsVisible() const override { return !isHidden(); }
    void Minimise() override { showMinimized(); }
    void ShowWithoutFocus() override;
    void SetCaption(const Text& caption) override;
    Text Caption() const override;
    void SetIconBytes(const ByteArray& icoFile) override;
    ByteArray IconBytes() const override;

    // The icon of a Windows icon file; a null icon for bytes that are none.
    static QIcon IconOfFile(const ByteArray& icoFile);

private:
    ByteArray iconBytes_;
};

// A popup menu on a QMenu.
class QtPopupMenu : public QMenu, public platform::PopupMenu {
public:
    using QMenu::QMenu;
    void PopUpAtCursor() override;
    void PopUpAt(int x, int y) override;
};

}  // namespace platform::qt
