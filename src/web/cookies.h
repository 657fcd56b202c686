#pragma once
// Cookie strings ("name=value; name2=value2") and the program's one direct
// action on the shared cookie store: overwriting the marketplace's cookies
// with expired values when the user quits.
#include <vector>

#include "platform/text.h"

// Written so, with single-digit day, hour, minute and second.
inline const platform::Text DeletedCookieData = "deleted; expires=Fri, 1-Jan-1999 1:1:1 GMT; path=/;";

// Combines two cookie strings, the newer items first and older items only for
// names not yet present; deleted items ("=deleted") and repeats are left out.
// `older` receives the result too; both lose their spaces.
platform::Text MergeCookies(platform::Text& older, platform::Text& newer);

// Every cookie the store returns for "http://" + `domain`, HttpOnly ones
// included, however many bytes they take.
platform::Text ReadBrowserCookies(const platform::Text& domain);

// Overwrites each cookie that ReadBrowserCookies returns for `domain` twice:
// with DeletedCookieData, then with it for the domain's last two labels.
void ClearMarketplaceCookies(const platform::Text& domain);

// The part of `item` before its first "=" (all of it without one), trimmed.
platform::Text CookieName(const platform::Text& item);

// True when an item of `items` has exactly the name `name`.
bool HasCookieNamed(const std::vector<platform::Text>& items, const platform::Text& name);

// `text` with every item (between `separator`s) that repeats an earlier one
// left out.
platform::Text RemoveDuplicateItems(const platform::Text& text, const platform::Text& separator);

// 1-based position of the first entry of `items` equal to `text`, or -1.
int IndexOfItem(const std::vector<platform::Text>& items, const platform::Text& text);
