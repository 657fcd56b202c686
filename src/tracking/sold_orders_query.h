#pragma once
// The two form bodies of the sold-orders query: shipped orders (harvest) and
// orders awaiting shipment (watch), 15 orders a page.
#include "platform/text.h"

platform::Text HarvestFormBody(int page);
platform::Text WatchFormBody(int page);
