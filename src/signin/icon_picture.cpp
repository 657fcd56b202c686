// The window icon: composed on the drawing board 画板1, then read back as a
// bitmap and patched into the icon template.
#include <utility>

#include "common/program_values.h"
#include "platform/window_controls.h"
#include "signin/icon_picture.h"
#include "signin/signin_texts.h"
#include "signin/window_icon.h"

namespace {

constexpr int kIconSide = 32;
constexpr int kIconFontPoints = 8;

}  // namespace

void ComposeIconPicture()
{
    if (画板1 == nullptr) return;
    画板1->DrawPicture(sellerAvatar, 0, 0, kIconSide, kIconSide);
    画板1->SetFont(texts::kIconFontFace, kIconFontPoints);
    // The outline: the word in white one pixel off diagonally each way...
    画板1->SetTextColour(255, 255, 255);
    const std::pair<int, int> outline[] = {{4, 4}, {6, 6}, {6, 4}, {4, 6}};
    for (const auto& [x, y] : outline) 画板1->WriteText(x, y, texts::kIconWord);
    // ...and the word itself in red in the middle.
    画板1->SetTextColour(255, 0, 0);
    画板1->WriteText(5, 5, texts::kIconWord);
}

void BuildWindowIcon()
{
    if (画板1 == nullptr) return;
    // The board's own picture, when it has one, is drawn over what was
    // composed; without one the composed picture stays as it is.
    画板1->DrawPicture(画板1->Picture(), 0, 0, kIconSide, kIconSide);
    const platform::ByteArray icon = IconFileFromBitmap(画板1->Bitmap24());
    if (mainWindow != nullptr) mainWindow->SetIconBytes(icon);
}
