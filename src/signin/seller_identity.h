#pragma once
// Reading the seller's identity: the account name from the member home
// page, and the avatar address from the seller-centre layout reply.
#include "platform/text.h"

// The seller's account name: group 2 of the first match of the identity
// pattern (the value of the first form field after the avatar picture that
// follows "编辑资料"); it may be empty. False when the page does not match.
bool ReadSellerNick(const platform::Text& memberHomeHtml, platform::Text& nick);

// The avatar's address, unchanged: group 1 of the first match of the avatar
// pattern. False when the reply holds no avatar entry.
bool ReadAvatarAddress(const platform::Text& sellerCentreReply, platform::Text& address);
