#include "platform/spreadsheet_format.h"

namespace platform {
namespace {

// An ASCII extension compared with the name's last bytes: no trail byte of
// a multi-byte character is a dot, so a match begins on a character.
bool HasExtension(const FilePath& name, const char* extension)
{
    const std::string_view wanted(extension);
    return name.size() >= wanted.size() &&
           LowerAscii(std::string_view(name).substr(name.size() - wanted.size())) == wanted;
}

}  // namespace

const char* SpreadsheetExtension(SpreadsheetFormat format)
{
    return format == SpreadsheetFormat::Csv ? ".csv" : ".xlsx";
}

SpreadsheetName SpreadsheetNameOf(const FilePath& typed, SpreadsheetFormat chosen)
{
    try {
        for (const SpreadsheetFormat format : {SpreadsheetFormat::Xlsx, SpreadsheetFormat::Csv}) {
            if (HasExtension(typed, SpreadsheetExtension(format))) return {typed, format};
        }
        return {typed + SpreadsheetExtension(chosen), chosen};
    } catch (...) {
        // Out of memory: no name, which no file is written to.
        return {FilePath(), chosen};
    }
}

}  // namespace platform
