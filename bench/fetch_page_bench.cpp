// FetchPage against a bare libcurl loop: the same loopback GETs, a new handle
// (and connection) per request in both, against a cpp-httplib server started
// here. Prints the time per request of each, their ratio and the peak memory.
#include <curl/curl.h>
#include <httplib.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "web/fetch_page.h"

namespace {

constexpr int kRequests = 2000;
// The two loops take turns in short blocks, in alternating order, so that
// the load of a shared machine hits both alike; the medians of the block
// times are the figures least moved by bursts of other work.
constexpr int kBlocks = 100;

size_t Append(char* data, size_t size, size_t count, void* body)
{
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

std::string BareGet(const std::string& url, curl_slist* headers)
{
    std::string body;
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_USERAGENT, DefaultUserAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    curl_easy_perform(easy);
    curl_easy_cleanup(easy);
    return body;
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// CPU time of the calling thread: the client's own work, which the load
// of other processes on a shared machine does not stretch.
double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int main()
{
    // Keep the bench away from the user's cookie file.
    setenv("DORVAN_COOKIE_FILE", "", 1);

    const std::string page(2048, 'x');
    httplib::Server server;
    server.Get("/page", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(page, "text/html");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        std::fprintf(stderr, "cannot bind a loopback port\n");
        return 1;
    }
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/page";
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Accept: */*");
    headers = curl_slist_append(headers, ("Referer: " + url).c_str());
    headers = curl_slist_append(headers, "Accept-Language: zh-cn");
    headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");

    // Warm both paths up (libcurl's global state, the server's threads).
    for (int i = 0; i < 50; ++i) {
        FetchPage(url);
        BareGet(url, headers);
    }

    constexpr int kPerBlock = kRequests / kBlocks;
    std::chrono::steady_clock::duration fetchTime{};
    std::chrono::steady_clock::duration bareTime{};
    std::vector<double> fetchBlocks;
    std::vector<double> bareBlocks;
    double fetchCpu = 0;
    double bareCpu = 0;
    int wrong = 0;
    auto timeFetchPage = [&] {
        double cpu = ThreadCpuSeconds();
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kPerBlock; ++i) wrong += FetchPage(url) != page;
        auto spent = std::chrono::steady_clock::now() - start;
        fetchCpu += ThreadCpuSeconds() - cpu;
        fetchTime += spent;
        fetchBlocks.push_back(Seconds(spent) * 1e6 / kPerBlock);
    };
    auto timeBare = [&] {
        double cpu = ThreadCpuSeconds();
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kPerBlock; ++i) wrong += BareGet(url, headers) != page;
        auto spent = std::chrono::steady_clock::now() - start;
        bareCpu += ThreadCpuSeconds() - cpu;
        bareTime += spent;
        bareBlocks.push_back(Seconds(spent) * 1e6 / kPerBlock);
    };
    for (int block = 0; block < kBlocks; ++block) {
        if (block % 2 == 0) {
            timeFetchPage();
            timeBare();
        } else {
            timeBare();
            timeFetchPage();
        }
    }

    curl_slist_free_all(headers);
    server.stop();
    serving.join();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double fetchMicros = Seconds(fetchTime) * 1e6 / kRequests;
    const double bareMicros = Seconds(bareTime) * 1e6 / kRequests;
    std::printf("requests:           %d GETs each, %zu-byte body, new handle and connection per request\n",
                kRequests, page.size());
    const double fetchMedian = Median(fetchBlocks);
    const double bareMedian = Median(bareBlocks);
    std::printf("FetchPage:          %.1f us per request (median of blocks %.1f us)\n", fetchMicros,
                fetchMedian);
    std::printf("bare libcurl loop:  %.1f us per request (median of blocks %.1f us)\n", bareMicros,
                bareMedian);
    std::printf("ratio:              %.3f of the medians, %.3f of the totals (target at most 1.05)\n",
                fetchMedian / bareMedian, fetchMicros / bareMicros);
    std::printf("client CPU:         FetchPage %.1f us, bare %.1f us per request, ratio %.3f\n",
                fetchCpu * 1e6 / kRequests, bareCpu * 1e6 / kRequests, fetchCpu / bareCpu);
    std::printf("wrong bodies:       %d\n", wrong);
    std::printf("peak memory:        %ld KB\n", usage.ru_maxrss);
    return wrong == 0 ? 0 : 1;
}
