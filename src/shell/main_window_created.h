#pragma once
// The work of the main window's created event: the browser settings of the
// program in the current user's registry, the visual style, and the order
// grid's header row and column widths.

// The created event of MainWindow.
void OnMainWindowCreated();

// The major version of the installed browser engine: the second
// dot-separated field of the machine's Internet Explorer "Version" value;
// 0 when the value is missing or has fewer than two dots.
int QueryIeMajorVersion();

// Writes the header texts into row 0 of the order grid, then the widths.
void SetUpOrderGridColumns();
