#pragma once
// Fault injection per endpoint: with a configured rate, a request of an
// endpoint is delayed, answered with a truncated body (its whole length
// announced, the connection dropped part-way), with HTTP 500 and an
// HTML error page, with garbage bytes, with its texts in UTF-8 instead of
// code page 936, has its connection reset, or is sent to the login page as
// if the seller's sign-in had ended (the session itself stays). Each
// endpoint draws from its own seeded sequence, so the same requests meet the
// same faults in every run. A rule may aim at one page of the sold-orders
// list: the endpoint "trade@SEND-2" is page 2 of the shipped orders,
// "trade@PAID-1" page 1 of the orders awaiting shipment; such a rule wins
// over the rule of "trade".
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "random_source.h"

namespace market {

enum class FaultKind { Delay, Truncate, Http500, Reset, Garbage, Utf8, SignedOut };

struct FaultRule {
    double rate = 0;               // share of requests that meet a fault, 0 to 1
    std::vector<FaultKind> kinds;  // drawn in turn by the sequence; empty: HTTP 500
    int delayMs = 1000;            // length of a delay fault
};

struct FaultDecision {
    bool fault = false;
    FaultKind kind = FaultKind::Http500;
    int delayMs = 0;
    std::uint64_t salt = 0;  // where to cut, which garbage: drawn with the decision
};

std::string FaultKindName(FaultKind kind);
std::optional<FaultKind> FaultKindNamed(const std::string& name);
// Reads "endpoint:rate[:kinds[:delayMs]]", kinds joined by '+' or ','.
bool ParseFaultSetting(const std::string& setting, std::string& endpoint, FaultRule& rule);

class FaultTable {
public:
    explicit FaultTable(std::uint64_t seed) : seed_(seed) {}

    // Sets the rule of an endpoint ("*" for every endpoint without a rule of
    // its own) and starts its sequences afresh; a rate of 0 removes it.
    void Set(const std::string& endpoint, const FaultRule& rule);
    void Clear();
    std::map<std::string, FaultRule> Rules() const;
    // Draws the fate of the next request of `endpoint`; a rule of
    // `narrower` (one page of it), when set, wins.
    FaultDecision Decide(const std::string& endpoint, const std::string& narrower = std::string());

private:
    RandomSource& SequenceOf(const std::string& endpoint);

    std::uint64_t seed_;
    mutable std::mutex mutex_;
    std::map<std::string, FaultRule> rules_;
    std::map<std::string, RandomSource> sequences_;
};

// The first part of a body, cut at a point drawn from `salt` (at least one
// byte shorter, at least one byte long when the body is not empty).
std::string TruncatedBody(const std::string& body, std::uint64_t salt);
// Bytes drawn from `salt`, as many as the body had (at least 64).
std::string GarbageBody(std::size_t length, std::uint64_t salt);
// The body's code page 936 text in UTF-8, as a marketplace answers that has
// switched its encoding.
std::string Utf8Body(const std::string& body);
// A reply's content type naming UTF-8 where it named code page 936
// ("charset=gbk"); other content types unchanged.
std::string Utf8ContentType(const std::string& contentType);

}  // namespace market
