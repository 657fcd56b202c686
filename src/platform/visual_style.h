#pragma once
// The visual-style switch: restyles the controls of every window of the
// program. The Qt layer installs the real switch; until then it does nothing.
namespace platform {

void SwitchOnVisualStyle(int style);
void SetVisualStyleSwitch(void (*styleSwitch)(int style));

}  // namespace platform
