#pragma once
// Writes the header texts into row 0 of the order grid, then the widths,
// then the widths the seller dragged columns to in earlier runs
// (order_grid_column_widths.h).
void SetUpOrderGridColumns();
