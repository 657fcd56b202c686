/*
 * Runs the marketplace binary as a child process with --port 0 and the caller's arguments, its
 * output sent to a file. The constructor then polls that file for up to 60 seconds to learn the
 * port it listens on. Control sends GET /__control/<command> under the control host and returns
 * the body, and SignInProgram copies the Set-Cookie values of "signin" into the program's cookie
 * store. The destructor asks for "shutdown" and reaps the child, falling back to SIGTERM. A pid_
 * of zero or below marks a child that never started or has already exited.
 */
#include "bench/week_of_refreshes/market_process.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "platform/cookie_jar.h"

namespace week_bench {
namespace {

size_t AppendBody(char* data, size_t size, size_t count, void* body)
{
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

// The header callback runs once per header line. It matches "set-cookie:" in any case and strips
// the leading spaces and the trailing CR/LF, so "Set-Cookie: a=1; Path=/\r\n" yields "a=1;
// Path=/".
size_t CollectSetCookie(char* data, size_t size, size_t count, void* values)
{
    const std::string line(data, size * count);
    const std::string name = "set-cookie:";
    if (line.size() > name.size()) {
        std::string head = line.substr(0, name.size());
        for (auto& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (head == name) {
            std::string value = line.substr(name.size());
            while (!value.empty() && (value.front() == ' ')) value.erase(0, 1);
            while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.pop_back();
            static_cast<std::vector<std::string>*>(values)->push_back(value);
        }
    }
    return size * count;
}

// The port of the "listening on 127.0.0.1:PORT" line in `outputFile`, or 0
// while it has not been written.
int ListeningPort(const std::string& outputFile)
{
    std::ifstream output(outputFile);
    std::string line;
    const std::string prefix = "listening on 127.0.0.1:";
    while (std::getline(output, line))
        if (line.rfind(prefix, 0) == 0) return std::atoi(line.c_str() + prefix.size());
    return 0;
}

}  // namespace

MarketProcess::MarketProcess(const std::string& binary, const std::vector<std::string>& arguments,
                             const std::string& outputFile)
{
    std::vector<std::string> words = {binary, "--port", "0"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers point into `words`, which stays alive until execv replaces the child.
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        const int output = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (output >= 0) {
            dup2(output, STDOUT_FILENO);
            dup2(output, STDERR_FILENO);
        }
        execv(binary.c_str(), argv.data());
        // _exit is reached only when execv fails. Unlike exit, it runs no atexit handlers or
        // stream flushes copied from the parent.
        _exit(127);
    }
    if (pid_ < 0) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (port_ == 0 && std::chrono::steady_clock::now() < deadline) {
        // A child that exits before listening is reaped here, and pid_ -1 makes the destructor do
        // nothing.
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        port_ = ListeningPort(outputFile);
    }
}

MarketProcess::~MarketProcess()
{
    if (pid_ <= 0) return;
    // Shutdown is asked for only when a port was learned. The child then has 100 × 50 ms, five
    // seconds, to exit before SIGTERM and a blocking wait.
    if (port_ > 0) Control("shutdown");
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

std::string MarketProcess::Control(const std::string& command, std::vector<std::string>* setCookies) const
{
    std::string body;
    CURL* curl = curl_easy_init();
    if (curl == nullptr) return body;
    const std::string url = "http://127.0.0.1:" + std::to_string(port_) + "/__control/" + command;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
    // The control host of the marketplace, so that the cookies of a sign-in
    // carry the domain every host of the marketplace shares.
    const std::string host = "Host: control.market.localhost:" + std::to_string(port_);
    curl_slist* headers = curl_slist_append(nullptr, host.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (setCookies != nullptr) {
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, CollectSetCookie);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, setCookies);
    }
    // On any transfer error the body is cleared, so an empty result means either failure or an
    // empty reply.
    if (curl_easy_perform(curl) != CURLE_OK) body.clear();
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    return body;
}

bool MarketProcess::SignInProgram() const
{
    std::vector<std::string> cookies;
    Control("signin", &cookies);
    // The cookies carry the domain all hosts share; they are written for an
    // address of the member host, which lies within that domain.
    const std::string url = "http://i.market.localhost:" + std::to_string(port_) + "/";
    // Each value is stored whole, with its attributes, against the member host's address. The
    // result is false when the sign-in sent no cookies.
    for (const auto& value : cookies) platform::InternetSetCookie(url, "", value);
    return !cookies.empty();
}

}  // namespace week_bench
