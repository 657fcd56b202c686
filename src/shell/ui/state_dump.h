#pragma once
// A look into the running program for its end-to-end tests and the demo
// script, offered only when the environment variable DORVAN_STATE_DUMP names
// a file; without it nothing here does anything.
//
// While the main window lives, its state is written to that file as one
// UTF-8 JSON object, a few times a second and whenever it changed (written
// to a temporary beside it first and renamed, so a reader never sees half a file):
// caption, the window's place on the screen, label, status texts, tray tip, whether the window icon and the
// avatar were set, visibility of browser pane, grid and order search box,
// whether the pane is in front of the grid, the pane's address, the
// interval of 时钟1, the message box being shown, the number of visible
// top-level windows, the grid's cells with each row's background, the
// number of rows with a status word (traced rows), and the
// history of status text and visibilities as seen at each beat. Keys: see
// StateOf in state_dump.cpp.
//
// A file "<file>.command" is read and removed on the same beat; its one
// command: "close-dialog" closes the message box being shown with its
// default button.
class MainWindow;

void StartStateDumpIfAsked(MainWindow& window);
void StopStateDump(MainWindow& window);
