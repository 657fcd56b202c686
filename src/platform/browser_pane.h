#pragma once
// The web-browser pane as window-less code sees it: its address, visibility
// and place in the stacking order, navigation, its document as a scriptable
// object, three notifications, and letting the page of a pane at rest go.
// The Qt layer implements it on Qt
// WebEngine (platform/qt/browser_pane.h); tests may put stand-ins in its
// place.
#include <functional>
#include <memory>
#include <vector>

#include "platform/text.h"

namespace platform {

// An object of the page's script world (the document, an element, ...),
// reached by property and method names. Names are matched without regard to
// case, as the document's own objects expect ("outerhtml" reads outerHTML).
// An empty object (a missing element, the result of a failed call) is safe
// to use: every call on it does nothing and gives an empty result. Calls that
// need the page's answer wait for it while window messages are handled.
class ScriptObject {
public:
    virtual ~ScriptObject() = default;
    // True when the object refers to nothing.
    virtual bool IsEmpty() const = 0;
    // The property as an object; empty when it is missing, null, or not an
    // object.
    virtual std::shared_ptr<ScriptObject> GetObject(const Text& name) = 0;
    // The property as text; empty when it is missing or null.
    virtual Text GetText(const Text& name) = 0;
    // Calls the method with text arguments; the result as an object, empty
    // when the method is missing, fails or gives no object.
    virtual std::shared_ptr<ScriptObject> Call(const Text& method, const std::vector<Text>& args) = 0;
};

// An object that refers to nothing.
class EmptyScriptObject : public ScriptObject {
public:
    bool IsEmpty() const override { return true; }
    std::shared_ptr<ScriptObject> GetObject(const Text&) override
    {
        return std::make_shared<EmptyScriptObject>();
    }
    Text GetText(const Text&) override { return Text(); }
    std::shared_ptr<ScriptObject> Call(const Text&, const std::vector<Text>&) override
    {
        return std::make_shared<EmptyScriptObject>();
    }
};

class BrowserPane {
public:
    virtual ~BrowserPane() = default;

    // The pane's address. While OnBeforeNavigate runs it is the address being
    // navigated to; while OnDownloadComplete runs, the address that finished
    // loading; otherwise the address the pane shows.
    virtual Text Address() const = 0;
    // Starts a navigation of the main frame (no target frame, no post data).
    virtual void Navigate(const Text& url) = 0;

    // The pane's own visibility setting.
    virtual bool IsVisible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    // Top or bottom of the stacking order among the pane's siblings, without
    // activating anything.
    virtual void BringToTop() = 0;
    virtual void SendToBottom() = 0;

    // The document the pane shows now; empty when there is none.
    virtual std::shared_ptr<ScriptObject> Document() = 0;

    // A new pane made like this one (same place and parent, same browsing
    // profile and so the same cookies, same text size), hidden, carrying the
    // same three handlers. It opens nothing until told to navigate.
    virtual std::shared_ptr<BrowserPane> MakeCopy() = 0;

    // Lets the page of a hidden pane go, for a pane that will not be needed
    // until it is navigated again: the browser engine's process for it ends,
    // and nothing of the page runs any more (no script, timer, redirect or
    // request of its own), so the pane raises no notification until the
    // next Navigate. Meanwhile Address() stays the address it showed and
    // Document() is empty. The next Navigate starts from a fresh page (the
    // old address is not loaded again); a pane shown without a navigation
    // loads the address it showed afresh, with the usual notifications.
    // Cookies belong to the profile and stay. Called while one of the pane's
    // notifications is being handled, the page goes once that handling (and
    // any it is nested in) is done. Does nothing to a shown pane, and a
    // Navigate or a show before the page went keeps it. A pane that keeps
    // no page of its own (a stand-in) has nothing to let go.
    virtual void LetPageGo() {}

    // Notifications, run on the user-interface thread from the window
    // message loop, one at a time and in the order the pane met them.
    // Before every navigation of the main frame, server redirects included;
    // the navigation always goes ahead.
    std::function<void()> OnBeforeNavigate;
    // After the main frame has finished loading a page.
    std::function<void()> OnDownloadComplete;
    // A page asks for a new window (a pop-up, window.open, a link aimed at a
    // new window). The answer false cancels it; the pane never opens a new
    // window, so an unset handler and any answer leave it closed.
    std::function<bool()> OnNewWindow;
    // Esc pressed while the pane (or the page in it) has the focus.
    std::function<void()> OnEscapeKey;
};

}  // namespace platform
