#include "actions/order_of_row.h"

#include "common/grid_columns.h"
#include "common/program_values.h"
#include "common/texts.h"

OrderOfRow ResolveOrderOfRow(int row)
{
    OrderOfRow order;
    if (高级表格1 == nullptr) return order;
    for (;;) {
        order.orderNumber = 高级表格1->Cell(row, kOrderNumberColumn);
        order.buyer = 高级表格1->Cell(row, kBuyerColumn);
        --row;
        if (order.buyer != texts::kSameBuyerMarker || row <= 0) return order;
    }
}
