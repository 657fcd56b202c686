#include "faults.h"

#include <algorithm>
#include <cstdlib>

#include "platform/text.h"

namespace market {
namespace {

// FNV-1a, the same on every platform: each endpoint gets a sequence of its own.
std::uint64_t HashOf(const std::string& text)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::vector<std::string> SplitAt(const std::string& text, const std::string& separators)
{
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (separators.find(c) != std::string::npos)
            pieces.emplace_back();
        else
            pieces.back().push_back(c);
    }
    return pieces;
}

}  // namespace

std::string FaultKindName(FaultKind kind)
{
    switch (kind) {
    case FaultKind::Delay: return "delay";
    case FaultKind::Truncate: return "truncate";
    case FaultKind::Http500: return "http500";
    case FaultKind::Reset: return "reset";
    case FaultKind::Garbage: return "garbage";
    case FaultKind::Utf8: return "utf8";
    case FaultKind::SignedOut: return "signout";
    }
    return "http500";
}

std::optional<FaultKind> FaultKindNamed(const std::string& name)
{
    for (FaultKind kind : {FaultKind::Delay, FaultKind::Truncate, FaultKind::Http500, FaultKind::Reset,
                           FaultKind::Garbage, FaultKind::Utf8, FaultKind::SignedOut})
        if (FaultKindName(kind) == name) return kind;
    return std::nullopt;
}

bool ParseFaultSetting(const std::string& setting, std::string& endpoint, FaultRule& rule)
{
    auto parts = SplitAt(setting, ":");
    if (parts.size() < 2 || parts.size() > 4 || parts[0].empty()) return false;
    FaultRule read;
    char* end = nullptr;
    read.rate = std::strtod(parts[1].c_str(), &end);
    if (parts[1].empty() || *end != '\0' || !(read.rate >= 0 && read.rate <= 1)) return false;
    if (parts.size() >= 3 && !parts[2].empty()) {
        for (const auto& name : SplitAt(parts[2], "+,")) {
            auto kind = FaultKindNamed(name);
            if (!kind) return false;
            read.kinds.push_back(*kind);
        }
    }
    if (parts.size() == 4) {
        long delay = std::strtol(parts[3].c_str(), &end, 10);
        if (parts[3].empty() || *end != '\0' || delay < 0 || delay > 600000) return false;
        read.delayMs = static_cast<int>(delay);
    }
    endpoint = parts[0];
    rule = read;
    return true;
}

void FaultTable::Set(const std::string& endpoint, const FaultRule& rule)
{
    std::lock_guard<std::mutex> guard(mutex_);
    if (rule.rate <= 0)
        rules_.erase(endpoint);
    else
        rules_[endpoint] = rule;
    sequences_.clear();
}

void FaultTable::Clear()
{
    std::lock_guard<std::mutex> guard(mutex_);
    rules_.clear();
    sequences_.clear();
}

std::map<std::string, FaultRule> FaultTable::Rules() const
{
    std::lock_guard<std::mutex> guard(mutex_);
    return rules_;
}

RandomSource& FaultTable::SequenceOf(const std::string& endpoint)
{
    auto found = sequences_.find(endpoint);
    if (found == sequences_.end())
        found = sequences_.emplace(endpoint, RandomSource(seed_ ^ HashOf(endpoint))).first;
    return found->second;
}

FaultDecision FaultTable::Decide(const std::string& endpoint, const std::string& narrower)
{
    std::lock_guard<std::mutex> guard(mutex_);
    auto rule = narrower.empty() ? rules_.end() : rules_.find(narrower);
    const std::string& drawnBy = rule != rules_.end() ? narrower : endpoint;
    if (rule == rules_.end()) rule = rules_.find(endpoint);
    if (rule == rules_.end()) rule = rules_.find("*");
    FaultDecision decision;
    if (rule == rules_.end()) return decision;
    RandomSource& sequence = SequenceOf(drawnBy);
    decision.salt = sequence.Next();
    if (!sequence.Chance(rule->second.rate)) return decision;
    decision.fault = true;
    const auto& kinds = rule->second.kinds;
    decision.kind = kinds.empty() ? FaultKind::Http500 : sequence.Pick(kinds);
    decision.delayMs = rule->second.delayMs;
    return decision;
}

std::string TruncatedBody(const std::string& body, std::uint64_t salt)
{
    if (body.size() <= 1) return std::string();
    // Cut somewhere in the middle half, so that the beginning of the reply is
    // there and its end is missing.
    std::size_t quarter = body.size() / 4;
    std::size_t span = std::max<std::size_t>(1, body.size() / 2);
    std::size_t cut = std::clamp<std::size_t>(quarter + salt % span, 1, body.size() - 1);
    return body.substr(0, cut);
}

std::string GarbageBody(std::size_t length, std::uint64_t salt)
{
    RandomSource random(salt);
    std::string out(std::max<std::size_t>(length, 64), '\0');
    for (auto& c : out) c = static_cast<char>(random.Next() & 0xFF);
    return out;
}

std::string Utf8Body(const std::string& body)
{
    return platform::Utf8FromGbk(body);
}

std::string Utf8ContentType(const std::string& contentType)
{
    return platform::ReplaceAll(contentType, "charset=gbk", "charset=utf-8");
}

}  // namespace market
