#include "platform/qt/page_script_object.h"

#include <QCoreApplication>
#include <QStringList>
#include <QVariantMap>
#include <QWebEnginePage>

#include "platform/qt/qt_text.h"

namespace platform::qt {

namespace {

std::shared_ptr<platform::ScriptObject> Empty()
{
    return std::make_shared<platform::EmptyScriptObject>();
}

}  // namespace

std::shared_ptr<platform::ScriptObject> PageScriptObject::DocumentOf(QWebEnginePage* page)
{
    if (page == nullptr) return Empty();
    return std::make_shared<PageScriptObject>(page, PageObjectRef{});
}

PageScriptObject::PageScriptObject(QWebEnginePage* page, PageObjectRef ref)
    : page_(page), ref_(std::move(ref))
{}

PageScriptObject::~PageScriptObject()
{
    // The document itself is never registered.
    if (ref_.id == 0 || page_.isNull() || QCoreApplication::instance() == nullptr) return;
    RunScriptWithoutWaiting(page_.data(), PageObjectScript(PageObjectOp::Release, ref_, QString(), {}));
}

bool PageScriptObject::IsEmpty() const
{
    return page_.isNull();
}

QVariant PageScriptObject::Run(PageObjectOp op, const Text& name, const std::vector<Text>& args)
{
    if (page_.isNull()) return QVariant();
    QStringList scriptArgs;
    for (const Text& arg : args) scriptArgs.append(QStringFromGbk(arg));
    return RunScriptAndWait(page_.data(), PageObjectScript(op, ref_, QStringFromGbk(name), scriptArgs));
}

std::shared_ptr<platform::ScriptObject> PageScriptObject::ObjectOf(const QVariant& answer)
{
    const QVariantMap fields = answer.toMap();
    if (fields.value(QStringLiteral("kind")).toString() != QStringLiteral("object")) return Empty();
    const int id = fields.value(QStringLiteral("id")).toInt();
    // The page went away while it answered.
    if (id <= 0 || page_.isNull()) return Empty();
    return std::make_shared<PageScriptObject>(
        page_.data(), PageObjectRef{id, fields.value(QStringLiteral("token")).toString()});
}

std::shared_ptr<platform::ScriptObject> PageScriptObject::GetObject(const Text& name)
{
    return ObjectOf(Run(PageObjectOp::GetObject, name, {}));
}

Text PageScriptObject::GetText(const Text& name)
{
    const QVariantMap fields = Run(PageObjectOp::GetText, name, {}).toMap();
    return GbkFromQString(fields.value(QStringLiteral("text")).toString());
}

std::shared_ptr<platform::ScriptObject> PageScriptObject::Call(const Text& method,
                                                               const std::vector<Text>& args)
{
    return ObjectOf(Run(PageObjectOp::Call, method, args));
}

}  // namespace platform::qt
