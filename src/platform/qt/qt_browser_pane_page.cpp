#include "platform/qt/qt_browser_pane_page.h"

#include <QWebEngineProfile>

namespace platform::qt {

BrowserPanePage::BrowserPanePage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile != nullptr ? profile : QWebEngineProfile::defaultProfile(), parent)
{}

QWebEnginePage* BrowserPanePage::createWindow(WebWindowType)
{
    return nullptr;
}

void BrowserPanePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                               const QString&)
{}

void BrowserPanePage::javaScriptAlert(const QUrl&, const QString&) {}

bool BrowserPanePage::javaScriptConfirm(const QUrl&, const QString&)
{
    return false;
}

bool BrowserPanePage::javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*)
{
    return false;
}

}  // namespace platform::qt
