#pragma once
// Running script in a page's main world on behalf of the program: the one
// accessor script through which script objects read properties and call
// methods, and the wait for its answer.
//
// Objects the program holds stay on the page side, in a registry on the
// page's window object (not enumerable), each under a number; the registry
// carries a token of its own, so a number taken from an earlier document
// never reaches an object of a later one.
#include <QString>
#include <QStringList>
#include <QVariant>

class QWebEnginePage;

namespace platform::qt {

// How long a call waits for the page's answer before it gives up.
constexpr int kPageAnswerTimeoutMs = 10000;

// An object on the page side: number 0 with an empty token is the document
// the page shows at the time of each use.
struct PageObjectRef {
    int id = 0;
    QString token;
};

enum class PageObjectOp {
    GetObject,  // the property, registered when it is an object
    GetText,    // the property as text
    Call,       // calls the method; the result registered when it is an object
    Release,    // drops the object from the registry
};

// The script for one operation. Its value is a map: "kind" is "object" (with
// "id" and "token"), "text" (with "text") or "none". Names are matched
// exactly first, then without regard to case along the prototype chain.
QString PageObjectScript(PageObjectOp op, const PageObjectRef& ref, const QString& name,
                         const QStringList& args);

// Runs `script` in the page's main world and waits for its value while
// events are handled. An invalid value when the page is missing or lives on
// another thread, goes away, or does not answer within `timeoutMs`.
QVariant RunScriptAndWait(QWebEnginePage* page, const QString& script, int timeoutMs = kPageAnswerTimeoutMs);

// Runs `script` in the main world without waiting (nothing when the page is
// missing or lives on another thread).
void RunScriptWithoutWaiting(QWebEnginePage* page, const QString& script);

}  // namespace platform::qt
