#pragma once
// A script object of a Qt WebEngine page (platform/browser_pane.h): the
// page's document or an object taken from it, reached through the accessor
// script of page_script.h. Names and texts cross as code page 936 text.
// Objects are used on the page's thread; elsewhere they behave as empty.
#include <QPointer>
#include <QString>

#include <memory>

#include "platform/browser_pane.h"
#include "platform/qt/page_script.h"

class QWebEnginePage;

namespace platform::qt {

class PageScriptObject : public platform::ScriptObject {
public:
    // The document `page` shows at the time of each use; empty without page.
    static std::shared_ptr<platform::ScriptObject> DocumentOf(QWebEnginePage* page);

    PageScriptObject(QWebEnginePage* page, PageObjectRef ref);
    // Drops the page side's reference, unless the page has gone.
    ~PageScriptObject() override;
    PageScriptObject(const PageScriptObject&) = delete;
    PageScriptObject& operator=(const PageScriptObject&) = delete;

    bool IsEmpty() const override;
    std::shared_ptr<platform::ScriptObject> GetObject(const Text& name) override;
    Text GetText(const Text& name) override;
    std::shared_ptr<platform::ScriptObject> Call(const Text& method, const std::vector<Text>& args) override;

private:
    // Runs one operation and waits for the page's answer (a map, or an
    // invalid value).
    QVariant Run(PageObjectOp op, const Text& name, const std::vector<Text>& args);
    std::shared_ptr<platform::ScriptObject> ObjectOf(const QVariant& answer);

    QPointer<QWebEnginePage> page_;
    PageObjectRef ref_;
};

}  // namespace platform::qt
