#pragma once
// The created event of MainWindow: the browser settings of the program in
// the current user's registry, the visual style, and the order grid's
// header row and column widths.
void OnMainWindowCreated();
