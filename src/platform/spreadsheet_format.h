#pragma once
// The two spreadsheet formats the grid's rows are saved in, and the rule
// that picks one from the name the user typed. Pure functions, safe from any
// thread.
#include "platform/text.h"

namespace platform {

enum class SpreadsheetFormat { Xlsx, Csv };

// The format's file name extension, with its dot: ".xlsx" or ".csv".
const char* SpreadsheetExtension(SpreadsheetFormat format);

struct SpreadsheetName {
    FilePath path;
    SpreadsheetFormat format = SpreadsheetFormat::Xlsx;
};
// The file to write for the name `typed` when the file type `chosen` is
// picked: a name that ends in ".xlsx" or ".csv" (in any case) is written in
// that format under that name; any other name is written in the chosen
// format, with that format's extension added to it.
SpreadsheetName SpreadsheetNameOf(const FilePath& typed, SpreadsheetFormat chosen);

}  // namespace platform
