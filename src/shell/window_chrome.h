#pragma once
// What the title-bar buttons, the tray icon and the tray menu do: hiding the
// window to the tray and bringing it back, and the confirmed exit. All run
// on the user-interface thread.
//
// On a desktop without a notification area a window hidden to the tray could
// never be brought back: there the minimise button minimises to the task bar
// and the close button after sign-in asks the exit question instead.

// The minimise button: after sign-in the window goes to the tray (or the
// task bar); before, nothing happens.
void OnMinimiseButtonClicked();
// The close button, and a close request of the window manager: before
// sign-in the program ends at once (no question, no cookie clearing); after
// sign-in the window goes to the tray (or the exit question is asked).
void OnCloseButtonClicked();

// Hides the main window and shows the balloon "软件已经缩小到这里了，…".
void HideToTray();
// The notification area went away (its panel ended, crashed or was
// reconfigured): a window hidden to it could not be brought back, so it is
// shown again, in its normal state and without taking the focus from the
// window the seller works in. A notification area that comes back later
// changes nothing.
void OnNotificationAreaGone();
// The tray menu's "退出程序": asks; on Yes stops both timers, handles the
// waiting messages, clears the marketplace's cookies and ends the program.
void ConfirmExit();
