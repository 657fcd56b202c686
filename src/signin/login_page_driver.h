#pragma once
// The login page driver: the handlers of the browser pane's three
// notifications, for 超文本浏览框1 and for its copy imBrowserPane. They follow
// the marketplace's sign-in pages by their addresses: the login page is
// switched to its password form, the grid takes the pane's place once the
// member home page is reached, whose HTML then starts the work, the pane
// comes back in front for a security check, the error page ends the
// program, and no page may open a new window. After the sign-in expired,
// the member home page of a new sign-in is checked (sign_in_again.h). Once
// the work has started behind the grid, the hidden pane lets its page go
// (BrowserPane::LetPageGo): an idle program keeps no renderer for it.
namespace platform {
class BrowserPane;
}

// About to navigate; the pane's address is the address being navigated to.
void OnBeforeNavigate();
// A page has finished downloading.
void OnDownloadComplete();
// A page asks for a new window: false, which refuses it.
bool OnNewWindow();

// Gives `pane` (超文本浏览框1) the three handlers.
//
// The pane starts its first navigation, to the member home address, while
// the main window is still being built, before a seller can have signed in.
// No step of that navigation may count as a completed sign-in: it may be
// redirected several times (also to addresses that carry the member-home
// marker) before a page loads. So until the pane's first download-complete
// notice after this call, the about-to-navigate notices are steps of the
// start-up navigation: none of them swaps the pane for the grid, though the
// error page still ends the program. From that notice on every notice is
// handled as usual. A seller still signed in from an earlier run, whose
// member home page loads at once, is recognised by the page itself (see
// OnDownloadComplete).
void ConnectLoginPageDriver(platform::BrowserPane& pane);
