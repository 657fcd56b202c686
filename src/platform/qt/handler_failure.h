#pragma once
// Exceptions that end a handler run by Qt's event loop (a control's event
// handler, a slot, a posted task). None may leave such a handler, since Qt
// does not carry exceptions through its event loop, so each ends where it is
// caught and the program goes on with the next event. They are written to the
// debug output only when asked for, with the logging rule
// "dorvan.handlers.debug=true" (for example in QT_LOGGING_RULES).

namespace platform::qt {

// Call only inside a catch handler: notes the exception being handled,
// naming the handler it ended (`where`).
void NoteHandlerFailure(const char* where) noexcept;

}  // namespace platform::qt
