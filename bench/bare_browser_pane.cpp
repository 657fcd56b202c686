// The floor of the program's start: the least a Qt WebEngine program does to
// send its first request. A QApplication, an off-the-record profile (as the
// program's pane has) and a page on it loading the member home page of
// DORVAN_MARKETPLACE, then the event loop: no window, no view, no cookie
// store, nothing else. bench/start_to_first_request.py times it with
// --program build/bench/bare_browser_pane beside the program itself.
//
// It prints the same start stamps as the program (platform/start_times.h)
// and runs until it is ended.
#include <QApplication>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include "platform/start_times.h"

int main(int argc, char* argv[])
{
    platform::MarkStartStage("main-entered");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    platform::MarkStartStage("qapplication-made");

    QUrl memberHome(qEnvironmentVariable("DORVAN_MARKETPLACE", QStringLiteral("http://market.localhost")));
    memberHome.setHost(QStringLiteral("i.") + memberHome.host());
    memberHome.setPath(QStringLiteral("/my_taobao.htm"));

    QWebEngineProfile profile;
    platform::MarkStartStage("browser-profile-made");
    auto* page = new QWebEnginePage(&profile);
    QObject::connect(
        page, &QWebEnginePage::loadStarted, page, [] { platform::MarkStartStage("first-load-started"); },
        Qt::SingleShotConnection);
    page->setUrl(memberHome);
    platform::MarkStartStage("first-navigation-issued");
    const int status = QApplication::exec();
    delete page;
    return status;
}
