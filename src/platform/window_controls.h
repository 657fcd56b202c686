#pragma once
// The kinds of window controls that window-less routines dress and show:
// any control's visibility, labels and one-line edit boxes, picture boxes,
// drawing boards, and a window's caption and icon. The Qt layer implements
// them on real widgets (platform/qt/qt_controls.h); tests may put simple
// stand-ins in their place. All of them are used on the user-interface
// thread.
#include "platform/text.h"

namespace platform {

// Any control that can be shown and hidden.
class Control {
public:
    virtual ~Control() = default;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
};

// A label or a one-line edit box: a control with a text.
class TextControl : public Control {
public:
    virtual void SetText(const Text& text) = 0;
    virtual Text GetText() const = 0;
};

// A picture box showing a picture given as the bytes of a picture file.
class PictureBox : public Control {
public:
    // Bytes the picture loader cannot read (empty ones included) leave the
    // box without a picture.
    virtual void SetPictureBytes(const ByteArray& picture) = 0;
};

// A drawing board: a canvas of fixed size that pictures and text are drawn
// on and that is read back as a bitmap.
class DrawingBoard : public Control {
public:
    // The board's picture property (its background picture): empty unless
    // one was set.
    virtual ByteArray Picture() const = 0;
    virtual void SetPicture(const ByteArray& picture) = 0;
    // Loads `picture` and draws it scaled into the rectangle; bytes that are
    // no readable picture draw nothing.
    virtual void DrawPicture(const ByteArray& picture, int x, int y, int width, int height) = 0;
    // The font of later text: face name and size in points, plain (not bold,
    // not italic, no underline or strike-out, not rotated). A face the
    // system lacks is replaced by its nearest substitute.
    virtual void SetFont(const Text& face, int points) = 0;
    virtual void SetTextColour(int red, int green, int blue) = 0;
    // Writes `text` with its top-left corner at (x, y), in pixels from the
    // board's top-left corner, without painting a background.
    virtual void WriteText(int x, int y, const Text& text) = 0;
    // The board's image as a 24-bit bitmap file: the 54-byte header, then
    // the pixel rows bottom row first, 3 bytes per pixel (blue, green, red),
    // each row padded to a multiple of 4 bytes.
    virtual ByteArray Bitmap24() const = 0;
};

// A window of the program (the main window): its caption and icon.
class FormWindow {
public:
    virtual ~FormWindow() = default;
    // Shown on the screen (and in the task bar) or hidden from both.
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    // Minimised to the task bar.
    virtual void Minimise() = 0;
    // Shown in its normal state (not minimised) without taking the keyboard
    // focus from the window the user works in. A window without focus
    // handling simply shows itself.
    virtual void ShowWithoutFocus() { SetVisible(true); }
    virtual void SetCaption(const Text& caption) = 0;
    virtual Text Caption() const = 0;
    // The window's icon as the bytes of a Windows icon file; bytes that are
    // no icon leave the icon as it was. IconBytes gives the bytes set last
    // (empty while the window shows the icon of its form).
    virtual void SetIconBytes(const ByteArray& icoFile) = 0;
    virtual ByteArray IconBytes() const = 0;
};

// A popup menu whose items the window wires to their commands.
class PopupMenu {
public:
    virtual ~PopupMenu() = default;
    // Opens the menu at the mouse position and returns at once; the chosen
    // item's command runs later from the message loop.
    virtual void PopUpAtCursor() = 0;
    // Opens the menu with its top-left corner at (x, y), in pixels of the
    // screen, moved as far as needed to be seen whole; returns at once like
    // PopUpAtCursor.
    virtual void PopUpAt(int x, int y) = 0;
};

}  // namespace platform
