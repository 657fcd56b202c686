#pragma once
// Writes the header texts into row 0 of the order grid, then the widths.
void SetUpOrderGridColumns();
