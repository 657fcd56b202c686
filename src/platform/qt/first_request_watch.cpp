/*
 * Installs an interceptor on the profile and runs a nested event loop. The first intercepted
 * request quits the loop, or a single-shot timer does if no request comes. The interceptor is
 * removed afterwards if the profile still exists.
 */
#include "platform/qt/first_request_watch.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>

namespace platform::qt {

namespace {

class FirstRequestWatch : public QWebEngineUrlRequestInterceptor {
public:
    explicit FirstRequestWatch(QEventLoop* loop) : loop_(loop) {}

    // The loop ends once this call has returned and the request has gone on.
    void interceptRequest(QWebEngineUrlRequestInfo&) override { loop_->quit(); }

private:
    QEventLoop* loop_;
};

}  // namespace

void WaitForFirstRequest(QWebEngineProfile* profile, int limitMs)
{
    if (profile == nullptr) return;
    // The profile may be destroyed while the nested loop handles events.
    const QPointer<QWebEngineProfile> watched(profile);
    QEventLoop loop;
    FirstRequestWatch watch(&loop);
    profile->setUrlRequestInterceptor(&watch);
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    loop.exec();
    if (watched) watched->setUrlRequestInterceptor(nullptr);
}

}  // namespace platform::qt
