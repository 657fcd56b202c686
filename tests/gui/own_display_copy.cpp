#include "own_display_copy.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <iostream>

namespace gui_test {

namespace {

constexpr int kStartMilliseconds = 10000;
// How long a copy ended for its timeout has to let its display go.
constexpr int kEndMilliseconds = 10000;

QProcessEnvironment EnvironmentOf(const OwnDisplayCopy& copy)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The display is an X display, whatever platform this test uses.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(copy.extraEnvironment);
    return environment;
}

QStringList ArgumentsOf(const OwnDisplayCopy& copy)
{
    return {QStringLiteral("--screen"), copy.screen, QCoreApplication::applicationFilePath(),
            QStringLiteral("--gtest_filter=") + copy.filter};
}

// TERM first: with-own-display hands it on to the copy and then ends the
// display. KILL only when that does not end it, as it would leave the
// display behind.
void EndOverdue(QProcess& process)
{
    process.terminate();
    if (process.waitForFinished(kEndMilliseconds)) return;
    process.kill();
    process.waitForFinished(kEndMilliseconds);
}

// How long the copy took, against its limit: what a limit is chosen by.
void Report(const OwnDisplayCopy& copy, const QElapsedTimer& clock)
{
    std::cout << "[   COPY   ] " << copy.filter.toStdString() << " on " << copy.screen.toStdString() << ": "
              << clock.elapsed() / 1000.0 << " s of " << copy.timeout.count() << " s" << std::endl;
}

}  // namespace

CopyOutcome RunOnOwnDisplay(const OwnDisplayCopy& copy)
{
    CopyOutcome outcome;
    QProcess process;
    process.setProcessEnvironment(EnvironmentOf(copy));
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(DORVAN_WITH_OWN_DISPLAY), ArgumentsOf(copy));
    if (!process.waitForStarted(kStartMilliseconds)) {
        outcome.output = QStringLiteral(DORVAN_WITH_OWN_DISPLAY " did not start: ") + process.errorString();
        return outcome;
    }
    QElapsedTimer clock;
    clock.start();
    const auto timeout = std::chrono::duration_cast<std::chrono::milliseconds>(copy.timeout);
    outcome.endedInTime = process.waitForFinished(static_cast<int>(timeout.count()));
    Report(copy, clock);
    if (!outcome.endedInTime)
        EndOverdue(process);
    else if (process.exitStatus() == QProcess::NormalExit)
        outcome.exitCode = process.exitCode();
    outcome.output = QString::fromLocal8Bit(process.readAll());
    return outcome;
}

}  // namespace gui_test
