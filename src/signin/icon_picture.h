#pragma once
// The window icon composed on the drawing board 画板1.

// Composes the icon picture on 画板1: the avatar (sellerAvatar) scaled to
// 32 × 32, and over it "物流" in red with a one-pixel white outline.
void ComposeIconPicture();

// Makes the 3262-byte window icon from the current picture of 画板1 and
// sets it as MainWindow's icon.
void BuildWindowIcon();
