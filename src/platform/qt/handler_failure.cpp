#include "platform/qt/handler_failure.h"

#include <QLoggingCategory>

#include <exception>

namespace platform::qt {

namespace {

// Debug messages are off unless a logging rule turns them on.
Q_LOGGING_CATEGORY(handlerFailures, "dorvan.handlers", QtInfoMsg)

}  // namespace

void NoteHandlerFailure(const char* where) noexcept
{
    try {
        if (!handlerFailures().isDebugEnabled()) return;
        const std::exception_ptr failure = std::current_exception();
        if (!failure) return;
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            qCDebug(handlerFailures, "%s ended by an exception: %s", where, e.what());
        } catch (...) {
            qCDebug(handlerFailures, "%s ended by an exception of an unknown type", where);
        }
    } catch (...) {
        // The note is only an aid to debugging: one that cannot be written
        // (no memory for the message) is left out, and the handler's own
        // failure has already been dealt with by its caller.
    }
}

}  // namespace platform::qt
