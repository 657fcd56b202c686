#pragma once
// A copy of this test program on a virtual X display of its own, for tests
// whose surroundings must be chosen before Qt starts (the screen's scale, a
// window manager that must not disturb the other widget tests). The copy
// runs only the tests a filter names, on a display started by
// tests/support/with-own-display, in the same home folder, runtime folder
// and cookie file as this test (run-isolated gave this test its own).
#include <QProcessEnvironment>
#include <QString>

#include <chrono>

namespace gui_test {

struct OwnDisplayCopy {
    // The tests the copy runs (--gtest_filter).
    QString filter;
    // The display's screen, WIDTHxHEIGHTxDEPTH.
    QString screen;
    // Set in the copy's environment on top of this test's own.
    QProcessEnvironment extraEnvironment;
    // The copy is ended after this long.
    std::chrono::seconds timeout;
};

struct CopyOutcome {
    // False when the copy was ended for taking longer than its timeout.
    bool endedInTime = false;
    // The copy's exit status; -1 when it did not end by itself.
    int exitCode = -1;
    // What the copy and its display wrote, standard output and error merged.
    QString output;
};

// Runs the copy to its end (or its timeout) and gives how it ended.
CopyOutcome RunOnOwnDisplay(const OwnDisplayCopy& copy);

}  // namespace gui_test
