// The dorvan-market program: its first line names its port, it serves there,
// and it ends on the control command and on SIGTERM.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/http_client.h"

namespace market_test {
using namespace test_support;
namespace {

struct Child {
    pid_t pid = -1;
    int output = -1;  // read end of its standard output
};

Child Spawn(std::vector<std::string> arguments)
{
    int pipeEnds[2];
    Child child;
    if (pipe(pipeEnds) != 0) return child;
    child.pid = fork();
    if (child.pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> argv;
        arguments.insert(arguments.begin(), DORVAN_MARKET_BINARY);
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(DORVAN_MARKET_BINARY, argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    child.output = pipeEnds[0];
    return child;
}

std::string FirstLine(int fd)
{
    std::string line;
    char c;
    while (read(fd, &c, 1) == 1 && c != '\n') line.push_back(c);
    return line;
}

int ExitStatus(pid_t pid)
{
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int PortOf(const std::string& line)
{
    const std::string prefix = "listening on 127.0.0.1:";
    if (line.rfind(prefix, 0) != 0) return -1;
    return std::stoi(line.substr(prefix.size()));
}

TEST(MarketBinary, AnnouncesItsPortServesAndStopsOnRequest)
{
    Child child = Spawn({"--port", "0", "--orders", "5", "--seed", "3"});
    ASSERT_GT(child.pid, 0);
    int port = PortOf(FirstLine(child.output));
    ASSERT_GT(port, 0);
    std::string base = "market.localhost:" + std::to_string(port);
    HttpReply state = Get("http://control." + base + "/state");
    EXPECT_EQ(state.status, 200);
    EXPECT_NE(state.body.find("\"orders\":5"), std::string::npos);
    EXPECT_EQ(Get("http://i." + base + "/my_taobao.htm").status, 302);
    Get("http://control." + base + "/shutdown");
    EXPECT_EQ(ExitStatus(child.pid), 0);
    close(child.output);
}

TEST(MarketBinary, StopsOnSigterm)
{
    Child child = Spawn({});
    ASSERT_GT(child.pid, 0);
    ASSERT_GT(PortOf(FirstLine(child.output)), 0);
    kill(child.pid, SIGTERM);
    EXPECT_EQ(ExitStatus(child.pid), 0);
    close(child.output);
}

TEST(MarketBinary, RefusesBadOptions)
{
    for (std::vector<std::string> arguments : {std::vector<std::string>{"--orders", "10001"},
                                               {"--port", "x"},
                                               {"--fault"},
                                               {"--fault", "trace:2"},
                                               {"--what"}}) {
        Child child = Spawn(arguments);
        ASSERT_GT(child.pid, 0);
        EXPECT_EQ(FirstLine(child.output), "");
        EXPECT_EQ(ExitStatus(child.pid), 2) << arguments[0];
        close(child.output);
    }
}

}  // namespace
}  // namespace market_test
