#pragma once
// Runs a control's event handler the way every control of the program does:
// from a copy (the handler may replace itself while it runs), nothing when
// unset, and nothing escapes it.
#include <functional>

namespace platform::qt {

inline void RunHandler(const std::function<void()>& handler)
{
    const std::function<void()> run = handler;
    if (!run) return;
    try {
        run();
    } catch (...) {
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
    }
}

}  // namespace platform::qt
