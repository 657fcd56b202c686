#include "tracking/order_tables.h"

platform::Text CreateOrderTableStatement(const platform::Text& tableName)
{
    return "create table " + tableName + " (ID text(30) primary key,NAME text(50))";
}
