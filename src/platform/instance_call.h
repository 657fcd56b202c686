#pragma once
// A call from one running copy of the program to the copy of the same user
// that works for a seller: the copy refused for a seller already taken asks
// the copy that holds it to come forward.
//
// The copy that holds a seller listens on a local socket in the per-user lock
// place (platform::LockDirectory, a folder of this user with mode 0700), named
// by a hash of the seller so that its path stays short whatever the seller's
// name. The socket file is made readable and writable by its owner only, and
// a caller that is not of this user (peer credentials, SO_PEERCRED) is
// refused without an answer, also where the lock place is a folder others
// can enter (a program directory pointed elsewhere).
//
// A copy that ended without removing its socket (a crash, a kill) leaves a
// file nobody listens on: a call to it fails at once, and the next copy that
// takes the seller replaces it. A call to a copy that does not answer gives
// up after a short wait (kCallAnswerWaitMs).
//
// Every routine may be called from any thread; none throws.
#include <functional>

#include "platform/text.h"

namespace platform {

// How long a call waits for the called copy's answer.
constexpr int kCallAnswerWaitMs = 2000;

// Starts answering calls about `seller` (code page 936): each call of
// another copy of this user runs `onCall` on the user-interface thread
// (posted through platform/messages.h; without a desktop installed it runs
// at once on the listening thread) and is answered once that is posted.
// Call it only while holding the seller's lock (the seller's database
// claim): any socket file of the seller is replaced, as no other live copy
// can be listening for it. A second listening for the same seller in this
// process replaces the first. Listening lasts until the program ends or
// StopListeningForCalls. False when the socket cannot be had (nothing
// listens then; the program goes on without).
bool ListenForCallsOf(const Text& seller, std::function<void()> onCall);

// Calls the copy that listens for `seller`: true when it answered (its
// onCall is on its way), false when nobody listens, the socket is stale, or
// no answer came within kCallAnswerWaitMs.
bool CallCopyOf(const Text& seller);

// Stops every listening of this process and removes their socket files
// (those that are still theirs). The program never needs it (it listens
// until it ends); tests do.
void StopListeningForCalls();

// The seller's socket file: the lock place + "call-" + 16 hexadecimal digits
// of a 64-bit FNV-1a hash of the seller's bytes.
FilePath CallSocketPath(const Text& seller);

}  // namespace platform
