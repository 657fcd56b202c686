// The floor of the program's start: the least a Qt WebEngine program does to
// send its first request. A QApplication, an off-the-record profile (as the
// program's pane has), a QWebEngineView on it loading the member home page of
// DORVAN_MARKETPLACE, shown, and the event loop: no other window, no cookie
// store, nothing else. bench/start_to_first_request.py times it with
// --program build/bench/bare_browser_pane beside the program itself.
//
// It prints the same start stamps as the program (platform/start_times.h)
// and runs until it is ended.
#include <QApplication>
#include <QString>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "platform/start_times.h"

int main(int argc, char* argv[])
{
    platform::MarkStartStage("main-entered");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    platform::MarkStartStage("qapplication-made");

    const QString marketplace =
        qEnvironmentVariable("DORVAN_MARKETPLACE", QStringLiteral("http://market.localhost"));
    QUrl memberHome(marketplace);
    memberHome.setHost(QStringLiteral("i.") + memberHome.host());
    memberHome.setPath(QStringLiteral("/my_taobao.htm"));

    QWebEngineProfile profile;
    platform::MarkStartStage("browser-profile-made");
    QWebEngineView view;
    view.setPage(new QWebEnginePage(&profile, &view));
    view.resize(1200, 752);
    platform::MarkStartStage("browser-pane-made");
    view.setUrl(memberHome);
    platform::MarkStartStage("first-navigation-issued");
    QObject::connect(
        &view, &QWebEngineView::loadStarted, &view, [] { platform::MarkStartStage("first-load-started"); },
        Qt::SingleShotConnection);
    view.show();
    platform::MarkStartStage("main-window-shown");
    const int status = QApplication::exec();
    delete view.page();
    return status;
}
