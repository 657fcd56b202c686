#pragma once
// The two form bodies of the sold-orders query: shipped orders (harvest) and
// orders awaiting shipment (watch), 15 orders a page.
#include "platform/text.h"

platform::Text HarvestFormBody(int page);
platform::Text WatchFormBody(int page);

// Reading the replies. A list reply carries the paging figures with every
// page; a page count above this many pages (150,000 orders) is malformed.
extern int maxOrderPages;
// The page count of a list reply (group 2 of the first paging match, read as
// an integer), or -1 when the reply holds no paging figures or a count below
// 0 or above maxOrderPages: the caller then treats the list as unread.
int PageCountOfReply(const platform::Text& reply);
// True when a list page came back without the list: empty, or without the
// paging figures that every page of the list carries.
bool IsFailedListPage(const platform::Text& reply);
