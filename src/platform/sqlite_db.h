#pragma once
// The SQLite wrapper objects: a database (SqliteDB) and record sets on one
// table (SqliteTable). Failures are reported by results only; nothing throws.
// Records are visited in row-id order.
#include <cstdint>
#include <vector>

#include "platform/text.h"

struct sqlite3;

namespace platform {

class SqliteTable;

class SqliteDB {
public:
    SqliteDB() = default;
    ~SqliteDB();
    SqliteDB(const SqliteDB&) = delete;
    SqliteDB& operator=(const SqliteDB&) = delete;

    // Opens the file (path in the file system's bytes, used as they are),
    // creating it when missing.
    bool Open(const FilePath& path);
    void Close();
    bool IsOpen() const;
    // Executes one statement without parameters (CREATE TABLE, DROP TABLE).
    bool Execute(const Text& sql);
    sqlite3* Handle() const { return db_; }

private:
    friend class SqliteTable;
    sqlite3* db_ = nullptr;
    // Record sets open on this database; closing the database closes them,
    // so none is left pointing at a closed (or destroyed) database.
    std::vector<SqliteTable*> tables_;
};

class SqliteTable {
public:
    SqliteTable() = default;
    ~SqliteTable();
    SqliteTable(const SqliteTable&) = delete;
    SqliteTable& operator=(const SqliteTable&) = delete;

    // Opens a record set on `table` of `db`; the position is the first record.
    bool Open(SqliteDB& db, const Text& table);
    void Close();
    bool IsOpen() const;

    bool MoveFirst();
    bool MoveLast();
    bool MoveNext();
    // True when the position is on no record (empty table, past the last
    // record, or before the first one after a deletion).
    bool AtEnd() const;

    // INSERT of the given columns with bound values; a failure (duplicate
    // primary key, closed set) is reported by the result and changes nothing.
    // On success the new record becomes current.
    bool Add(const std::vector<Text>& columns, const std::vector<Text>& values);
    int Count() const;
    // Text of a column of the current record; empty when there is none.
    Text Field(const Text& column) const;
    // From the current record (inclusive) on, the first record whose
    // `column` equals `value` (bound as a parameter, never spliced into SQL).
    // Found: it becomes current. Not found: the position stays. Before the
    // first record (after a deletion) the whole table is searched; past the
    // last record nothing is found.
    bool FindFromCurrent(const Text& column, const Text& value);
    // Deletes the current record; the position then lies before the first
    // record, so MoveNext goes to the first one.
    bool DeleteCurrent();

private:
    friend class SqliteDB;
    sqlite3* Connection() const;
    void MoveTo(std::int64_t rowid);
    void MoveToEnd();
    // Goes to the record whose row id `query` selects; none: to the end.
    bool MoveToRowIdOf(const std::string& query);

    SqliteDB* db_ = nullptr;
    Text table_;                // quoted as an SQL identifier
    std::int64_t rowid_ = 0;    // current record's row id
    bool beforeFirst_ = false;  // after a deletion
    bool onRecord_ = false;     // rowid_ names the current record
};

}  // namespace platform
