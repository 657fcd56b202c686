#include "actions/order_of_row.h"

#include "common/program_values.h"
#include "common/texts.h"

OrderOfRow ResolveOrderOfRow(int row)
{
    OrderOfRow order;
    if (高级表格1 == nullptr) return order;
    for (;;) {
        order.orderNumber = 高级表格1->Cell(row, 0);
        order.buyer = 高级表格1->Cell(row, 1);
        --row;
        if (order.buyer != texts::kSameBuyerMarker || row <= 0) return order;
    }
}
