// The program's command line: --help and --version answer and end; any
// other argument (a Qt or browser switch included) shows the help and ends
// with status 2 before anything starts, so that no switch reaches Qt or the
// browser engine.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

#include "e2e_support.h"

namespace e2e {
namespace {

std::string Output(const std::filesystem::path& log)
{
    std::ifstream in(log, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(CommandLine, OnlyHelpAndVersionAreTakenAndAnythingElseEndsWithStatusTwo)
{
    const std::regex version("^dorvan [0-9]+\\.[0-9]+\\.[0-9]+\n$");
    const struct {
        std::vector<std::string> arguments;
        int status;
        bool help, version;
    } cases[] = {
        {{"--help"}, 0, true, false},
        {{"--version"}, 0, false, true},
        {{"--remote-debugging-port=9222"}, 2, true, false},
        {{"-platform", "offscreen"}, 2, true, false},
        {{"--no-sandbox"}, 2, true, false},
        {{"--help", "--version"}, 2, true, false},
        {{"--version", "extra"}, 2, true, false},
        {{"-h"}, 2, true, false},
        {{""}, 2, true, false},
    };
    TempFolder folder;
    int run = 0;
    for (const auto& c : cases) {
        const std::string shown = c.arguments.empty() ? "" : c.arguments.front();
        const std::filesystem::path log = folder / ("run" + std::to_string(run++) + ".log");
        ChildProcess program;
        // No display: a program that started anyway would fail differently.
        ASSERT_TRUE(
            program.Start(DORVAN_BINARY, c.arguments, {{"DISPLAY", ""}, {"QT_QPA_PLATFORM", "xcb"}}, log));
        const std::optional<int> status = program.WaitForExit(30s);
        ASSERT_TRUE(status.has_value()) << shown << ": still running or crashed";
        EXPECT_EQ(*status, c.status) << shown;
        const std::string output = Output(log);
        if (c.help) {
            EXPECT_NE(output.find("--help"), std::string::npos) << shown << ": " << output;
            EXPECT_NE(output.find("--version"), std::string::npos) << shown << ": " << output;
        }
        EXPECT_EQ(std::regex_search(output, version), c.version) << shown << ": " << output;
    }
}

}  // namespace
}  // namespace e2e
