#include "signin/seller_identity.h"

#include "common/patterns.h"
#include "platform/regex.h"

namespace {

bool FirstGroup(const platform::Text& pattern, const platform::Text& text, size_t group,
                platform::Text& value)
{
    const auto matches = platform::AllMatches(pattern, text);
    if (matches.empty() || matches.front().size() <= group) return false;
    value = matches.front()[group];
    return true;
}

}  // namespace

bool ReadSellerNick(const platform::Text& memberHomeHtml, platform::Text& nick)
{
    return FirstGroup(patterns::kIdentity, memberHomeHtml, 2, nick);
}

bool ReadAvatarAddress(const platform::Text& sellerCentreReply, platform::Text& address)
{
    return FirstGroup(patterns::kAvatar, sellerCentreReply, 1, address);
}
