#pragma once
// Points this process's marketplace setting (DORVAN_MARKETPLACE, as the
// program reads it) at an address, or at the real marketplace, for the life
// of the object; what was there before comes back with the setting read
// again.
#include <optional>

#include "tests/support/scoped_variable.h"
#include "web/endpoints.h"

namespace test_support {

// A marketplace address on which nothing answers: a loopback port no test
// server listens on, for tests whose requests must fail at once or never
// matter.
inline constexpr const char* kNothingAnswersMarketplace = "http://market.localhost:65531";

class ScopedMarketplace {
public:
    // A null address: the real marketplace.
    explicit ScopedMarketplace(const char* address) : variable_(std::in_place, "DORVAN_MARKETPLACE", address)
    {
        ReloadMarketplaceSetting();
    }
    ~ScopedMarketplace()
    {
        variable_.reset();
        ReloadMarketplaceSetting();
    }
    ScopedMarketplace(const ScopedMarketplace&) = delete;
    ScopedMarketplace& operator=(const ScopedMarketplace&) = delete;

private:
    std::optional<ScopedVariable> variable_;
};

}  // namespace test_support
