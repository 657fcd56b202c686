#pragma once
// The page of a browser pane: silent (scripts never raise a dialog, their
// alert, confirm and prompt boxes are answered at once without being shown,
// and console output is dropped) and it never opens a new window.
#include <QWebEnginePage>

namespace platform::qt {

class BrowserPanePage : public QWebEnginePage {
public:
    // A null `profile` means Qt WebEngine's default profile.
    BrowserPanePage(QWebEngineProfile* profile, QObject* parent);

protected:
    // No page of this kind is ever made for a pop-up or a link aimed at a new
    // window: the request is refused.
    QWebEnginePage* createWindow(WebWindowType type) override;

    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                  const QString& sourceId) override;
    // alert returns, confirm answers false, prompt answers null (cancelled).
    void javaScriptAlert(const QUrl& securityOrigin, const QString& message) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& message) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& message, const QString& defaultValue,
                          QString* result) override;
};

}  // namespace platform::qt
