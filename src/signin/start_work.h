#pragma once
// The start of work after sign-in: the member home page's HTML turned into a
// working tracker for that seller.
#include "platform/text.h"

// Reads the seller's identity and avatar, dresses the main window for the
// seller, guards against a second copy working for the same seller, creates
// the seller's database afresh, seeds the status dictionary, shows the order
// search box, and runs the awaiting-orders watch and then the shipped-order
// harvest; returns when the harvest returns. A page without the identity
// does nothing (a later load may try again). Once a call has found the
// identity, every later call of the run does nothing, also one that comes in
// while the first still runs (its waits handle window messages). Before its
// first request it brings the request store's cookies up to date with the
// browser pane. A seller-centre reply without avatar ends the program; so
// does a seller already taken by another running copy, after a message and
// after calling that copy's main window to the front
// (platform/instance_call.h). Once it holds the seller, the run answers such
// calls of later copies with ShowMainWindow (common/show_main_window.h).
//
// User-interface thread only.
void StartWork(const platform::Text& html);
