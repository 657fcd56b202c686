#pragma once
// Runs a control's event handler the way every control of the program does:
// from a copy (the handler may replace itself while it runs), nothing when
// unset, and nothing escapes it.
#include <functional>

#include "platform/qt/handler_failure.h"

namespace platform::qt {

inline void RunHandler(const std::function<void()>& handler)
{
    const std::function<void()> run = handler;
    if (!run) return;
    try {
        run();
    } catch (...) {
        // The handler failed part-way (the program's handlers end their own
        // work on a failure); the control stays usable for its next event.
        NoteHandlerFailure("a control's event handler");
    }
}

// The same for a handler that takes arguments.
template <typename Arg>
void RunHandler(const std::function<void(const Arg&)>& handler, const Arg& arg)
{
    const std::function<void(const Arg&)> run = handler;
    if (!run) return;
    try {
        run(arg);
    } catch (...) {
        // As above: the control stays usable for its next event.
        NoteHandlerFailure("a control's event handler");
    }
}

}  // namespace platform::qt
