#pragma once
// The program's entry: creates the program-wide objects, opens the main
// window and runs the window message loop; returns 0 when the loop ends.
int StartUp();
