// The Qt desktop's one instance and its install, with Qt's own Chinese
// translations; the search for another program's top-level window, which on
// this desktop is an X11 search; the cookie store's catching up, which the
// cookie bridge does.
#include "platform/qt/qt_desktop.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "platform/qt/cookie_bridge.h"
#include "platform/qt/install_qt_platform.h"
#include "platform/qt/x11_find_window.h"

namespace platform::qt {

namespace {

// Qt's catalogues of its own texts: the standard buttons, the edit boxes'
// menus and the input box (qtbase), the browser pane's menus (qtwebengine).
constexpr const char* kQtCatalogues[] = {"qtbase_zh_CN", "qtwebengine_zh_CN"};

// The program speaks Chinese whatever the user's locale, and so do Qt's
// standard dialogs and menus. A catalogue that is missing (the translations
// package not installed) leaves those texts in English.
void InstallChineseTranslations()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) return;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* catalogue : kQtCatalogues) {
        auto* translator = new QTranslator(application);
        if (translator->load(QString::fromLatin1(catalogue), folder)) {
            QCoreApplication::installTranslator(translator);
        } else {
            delete translator;
        }
    }
}

}  // namespace

bool QtDesktop::TopLevelWindowExists(const Text& windowClass, const Text& title)
{
    return X11TopLevelWindowExists(Utf8FromGbk(windowClass), Utf8FromGbk(title));
}

void QtDesktop::SyncBrowserCookies()
{
    CatchUpWithPaneCookies();
}

void InstallQtPlatform()
{
    static QtDesktop desktop;
    platform::InstallDesktop(&desktop);
    InstallChineseTranslations();
}

}  // namespace platform::qt
