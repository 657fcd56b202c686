#pragma once
// The login page driver: the handlers of the browser pane's three
// notifications, for 超文本浏览框1 and for its copy imBrowserPane. They follow
// the marketplace's sign-in pages by their addresses: the login page is
// switched to its password form, the grid takes the pane's place once the
// member home page is reached, whose HTML then starts the work, the pane
// comes back in front for a security check, the error page ends the
// program, and no page may open a new window.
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
// That navigation must not count as a completed sign-in, so the handlers
// pass over its about-to-navigate notice: the first notice the pane delivers
// after this call is skipped when it is an about-to-navigate notice for an
// address with the member-home marker. Any other first notice (the pane had
// already announced that navigation before the handlers were connected) is
// handled as usual, and from the second notice on every notice is.
void ConnectLoginPageDriver(platform::BrowserPane& pane);
