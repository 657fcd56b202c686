#pragma once
// The visual-style switch: restyles the controls of every window of the
// program. Forwarded to the installed desktop (platform/desktop.h).
namespace platform {

void SwitchOnVisualStyle(int style);

}  // namespace platform
