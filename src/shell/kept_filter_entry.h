#pragma once
// The status filter's chosen entry, kept for the next start beside the main
// window's place (value Filter of Software\Dorvan\MainWindow).
//
// Any thread; each call reads or writes the registry stand-in once.

// The entry's code kept last; "全部" when none, or not an entry's code.
int KeptFilterEntry();
// Keeps `code`; a code that names no entry is not kept.
void KeepFilterEntry(int code);
