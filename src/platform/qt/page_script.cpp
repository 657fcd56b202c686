#include "platform/qt/page_script.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <memory>

namespace platform::qt {

namespace {

// How often a waiting call hands out posted events itself.
constexpr int kPostedEventsKickMs = 10;

// Called with (op, ref, name, args). Every failure, including a page that
// throws from a getter or a method, gives "none".
const char kAccessorScript[] = R"JS(
(function (op, ref, name, args) {
  var none = { kind: 'none' };
  try {
    var registry = window.__dorvanRefs;
    if (!registry) {
      registry = { token: Math.random().toString(36).slice(2) + Date.now().toString(36),
                   next: 1, items: new Map() };
      Object.defineProperty(window, '__dorvanRefs',
                            { value: registry, enumerable: false, configurable: true });
    }
    var target = ref.id === 0 ? document
               : (ref.token === registry.token ? registry.items.get(ref.id) : undefined);
    if (target === undefined || target === null) return none;
    if (op === 'release') {
      registry.items.delete(ref.id);
      return none;
    }
    var keyOf = function (object, wanted) {
      if (wanted in object) return wanted;
      var lower = wanted.toLowerCase();
      for (var o = object; o !== null && o !== undefined; o = Object.getPrototypeOf(o)) {
        var names = Object.getOwnPropertyNames(o);
        for (var i = 0; i < names.length; i++) {
          if (names[i].toLowerCase() === lower) return names[i];
        }
      }
      return undefined;
    };
    var asObject = function (value) {
      var type = typeof value;
      if (value === null || (type !== 'object' && type !== 'function')) return none;
      var id = registry.next++;
      registry.items.set(id, value);
      return { kind: 'object', id: id, token: registry.token };
    };
    var key = keyOf(target, name);
    if (key === undefined) return op === 'text' ? { kind: 'text', text: '' } : none;
    if (op === 'get') return asObject(target[key]);
    if (op === 'text') {
      var value = target[key];
      return { kind: 'text', text: value === null || value === undefined ? '' : String(value) };
    }
    var method = target[key];
    if (typeof method !== 'function') return none;
    return asObject(method.apply(target, args));
  } catch (error) {
    return none;
  }
})
)JS";

QString OpName(PageObjectOp op)
{
    switch (op) {
    case PageObjectOp::GetObject: return QStringLiteral("get");
    case PageObjectOp::GetText: return QStringLiteral("text");
    case PageObjectOp::Call: return QStringLiteral("call");
    case PageObjectOp::Release: return QStringLiteral("release");
    }
    return QString();
}

bool Usable(QWebEnginePage* page)
{
    return page != nullptr && QThread::currentThread() == page->thread();
}

}  // namespace

QString PageObjectScript(PageObjectOp op, const PageObjectRef& ref, const QString& name,
                         const QStringList& args)
{
    QJsonObject reference;
    reference.insert(QStringLiteral("id"), ref.id);
    reference.insert(QStringLiteral("token"), ref.token);
    QJsonArray callArguments{OpName(op), reference, name, QJsonArray::fromStringList(args)};
    // The arguments as a JSON array literal: no text of the page or of the
    // program is ever spliced into the script as code.
    return QString::fromLatin1(kAccessorScript) + QStringLiteral(".apply(null, ") +
           QString::fromUtf8(QJsonDocument(callArguments).toJson(QJsonDocument::Compact)) +
           QStringLiteral(");");
}

QVariant RunScriptAndWait(QWebEnginePage* page, const QString& script, int timeoutMs)
{
    if (!Usable(page)) return QVariant();
    struct Answer {
        bool arrived = false;
        QVariant value;
        QPointer<QEventLoop> loop;
    };
    // Shared with the callback, which may come after this call has given up.
    auto answer = std::make_shared<Answer>();
    QEventLoop loop;
    answer->loop = &loop;
    QPointer<QWebEnginePage> watched(page);
    page->runJavaScript(script, QWebEngineScript::MainWorld, [answer](const QVariant& value) {
        answer->arrived = true;
        answer->value = value;
        if (answer->loop) answer->loop->quit();
    });
    if (!answer->arrived && watched) {
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(watched.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
        // Called from inside Qt's handing out of posted events, this loop
        // would not see the posted events queued behind the current one when
        // later posts are merged into them (the browser engine's wake-ups
        // are), and the answer would never come: hand them out regularly.
        QTimer kick;
        QObject::connect(&kick, &QTimer::timeout, [] { QCoreApplication::sendPostedEvents(); });
        kick.start(kPostedEventsKickMs);
        limit.start(timeoutMs);
        loop.exec(QEventLoop::AllEvents);
    }
    answer->loop = nullptr;
    return answer->arrived ? answer->value : QVariant();
}

void RunScriptWithoutWaiting(QWebEnginePage* page, const QString& script)
{
    if (!Usable(page)) return;
    page->runJavaScript(script, QWebEngineScript::MainWorld);
}

}  // namespace platform::qt
