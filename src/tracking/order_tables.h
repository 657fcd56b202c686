#pragma once
// The two tables of the seller's database. OK1 remembers the orders seen
// awaiting shipment, until they are reported shipped (or turn out closed);
// OK2 holds the orders awaiting shipment in the current pass and is emptied
// before each pass. Both have the same columns: ID, the order number (the
// key), and NAME, the buyer.
#include "platform/text.h"

// The statement that creates the order table `tableName` ("OK1" or "OK2").
platform::Text CreateOrderTableStatement(const platform::Text& tableName);
