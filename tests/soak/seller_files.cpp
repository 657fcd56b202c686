#include "tests/soak/seller_files.h"

#include <fstream>
#include <iterator>

#include "platform/sqlite_db.h"

namespace soak {
namespace {

int RecordsOf(platform::SqliteDB& db, const platform::Text& name)
{
    platform::SqliteTable table;
    if (!table.Open(db, name)) return -1;
    int records = 0;
    for (bool on = table.MoveFirst(); on && !table.AtEnd(); on = table.MoveNext()) {
        if (table.Field("ID").empty()) return -1;
        ++records;
    }
    return records == table.Count() ? records : -1;
}

}  // namespace

std::string FileBytes(const platform::FilePath& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

DatabaseCheck CheckSellerDatabase(const platform::FilePath& path)
{
    DatabaseCheck check;
    platform::SqliteDB db;
    if (!db.Open(path)) return check;
    // The check's rows through a view that numbers them, which a record set
    // can read; nothing is written, so the check sees every database quiet.
    if (db.Execute("CREATE TEMP VIEW integrity AS SELECT row_number() OVER () AS rowid, integrity_check "
                   "FROM pragma_integrity_check")) {
        platform::SqliteTable result;
        if (result.Open(db, "integrity")) {
            check.integrity = result.Field("integrity_check");
            if (result.Count() != 1) check.integrity += " (and more)";
        }
    }
    check.ok1Records = RecordsOf(db, "OK1");
    check.ok2Records = RecordsOf(db, "OK2");
    return check;
}

}  // namespace soak
