// A close request of the window manager before sign-in (Alt+F4, a task
// bar's close) ends the program at once, as the close button does: no
// question is asked and the end-of-program routine runs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "common/program_values.h"
#include "main_window_end_setup.h"
#include "shell/ui/main_window.h"
#include "window_manager_close.h"

namespace {

TEST(CloseRequestBeforeSignIn, EndsTheProgramWithoutAQuestion)
{
    test_support::RunDeathTestsInFreshProcesses();
    ASSERT_TRUE(sellerNick.empty());
    EXPECT_EXIT(
        {
            const gui_test::MainWindowToEnd ending;
            MainWindow window;
            window.show();
            if (!QTest::qWaitForWindowExposed(&window)) std::_Exit(3);
            // A question, were one asked, is answered No: the program would
            // go on, and the process would outlive the statement.
            QTimer answer;
            QObject::connect(&answer, &QTimer::timeout, [] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    std::fputs("a question was asked\n", stderr);
                    box->button(QMessageBox::No)->click();
                }
            });
            answer.start(20);
            if (!gui_test::SendWindowManagerClose(&window)) std::_Exit(4);
            // The request arrives through the window system; the program ends
            // while these events are handled.
            QTest::qWait(10000);
        },
        ::testing::ExitedWithCode(0), test_support::kEndOfProgramRoutineRan);
}

}  // namespace
