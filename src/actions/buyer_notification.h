#pragma once
// The send command: the current row's one-line logistics message on the
// clipboard, the buyer's chat opened in the seller's IM client through the
// IM contact address (in a new copy of the browser pane, imBrowserPane), and
// a wait, with window messages handled, until the IM client's reception
// window exists. Runs on the user-interface thread; another run may start
// while one waits.
#include "platform/text.h"

// How long the send command waits for the IM reception window before it
// gives up (the IM client may not be installed at all).
extern int imWindowWaitLimitMs;

// "发送物流信息" of the context menu, and the grid's double-click.
void SendLogisticsInfoToBuyer();
