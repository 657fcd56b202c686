#pragma once
// An owner-drawn button: its caption on a plain background, with a text and
// a background colour for each of three looks. The mouse-over look wins
// while the mouse is over the button; otherwise the input-focus look while
// the button holds the focus; otherwise the normal look.
//
// The left button's press and release are reported as the mouse gives them:
// the button holds the mouse from the press to the release, so the release
// comes wherever the mouse is by then, and leaving the button while it is
// held releases nothing (unlike QAbstractButton's pressed and released).
#include <QColor>
#include <QPushButton>

#include "platform/window_controls.h"

namespace platform::qt {

class SuperBtn : public QPushButton, public platform::Control {
    Q_OBJECT

public:
    enum class Look { Normal = 0, MouseOver = 1, Focus = 2 };

    explicit SuperBtn(const QString& caption = QString(), QWidget* parent = nullptr);

    void SetLook(Look look, const QColor& text, const QColor& background);
    void SetTextColour(Look look, const QColor& colour);
    void SetBackgroundColour(Look look, const QColor& colour);
    QColor TextColour(Look look) const;
    QColor BackgroundColour(Look look) const;
    // The look the button shows now.
    Look CurrentLook() const;

    void SetVisible(bool visible) override { setVisible(visible); }
    bool IsVisible() const override { return !isHidden(); }

    // The default caption font: bold, 21 pixels high, the system's face.
    static QFont CaptionFont();

signals:
    void LeftButtonPressed();
    // Before the click that the same release may make.
    void LeftButtonReleased();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Colours {
        QColor text;
        QColor background;
    };
    Colours looks_[3];
};

}  // namespace platform::qt
