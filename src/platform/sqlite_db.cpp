// SqliteDB and SqliteTable over the SQLite 3 C API. A record set keeps no
// statement open between calls: it remembers the row id of its current record
// and every operation runs one short statement, so schema changes (dropping
// and creating a table) never meet a pending statement. Values always travel
// as bound parameters; table and column names are quoted as identifiers.
#include "platform/sqlite_db.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string_view>

namespace platform {

namespace {

// "name" with inner double quotes doubled, so any name is one identifier.
// A zero byte would cut the statement short; such a name is refused.
std::optional<Text> QuotedIdentifier(const Text& name)
{
    if (name.empty() || name.find('\0') != Text::npos) return std::nullopt;
    Text quoted = "\"";
    for (char c : name) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

// One prepared statement, finalised when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql)
    {
        if (db == nullptr || sql.find('\0') != std::string_view::npos) return;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, &tail) != SQLITE_OK) {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            return;
        }
        // Exactly one statement: anything but white space after it is refused.
        const char* end = sql.data() + sql.size();
        for (const char* p = tail; p != nullptr && p < end; ++p) {
            if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != ';') {
                sqlite3_finalize(stmt_);
                stmt_ = nullptr;
                return;
            }
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ready() const { return stmt_ != nullptr; }

    bool BindText(int index, const Text& value)
    {
        return stmt_ != nullptr &&
               sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()),
                                 SQLITE_TRANSIENT) == SQLITE_OK;
    }
    bool BindRowId(int index, std::int64_t value)
    {
        return stmt_ != nullptr && sqlite3_bind_int64(stmt_, index, value) == SQLITE_OK;
    }

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return stmt_ == nullptr ? SQLITE_MISUSE : sqlite3_step(stmt_); }

    // Runs the statement to its end; true when it completed.
    bool RunToEnd()
    {
        int rc = Step();
        while (rc == SQLITE_ROW) rc = Step();
        return rc == SQLITE_DONE;
    }

    bool IsNull(int column) { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    std::int64_t Int64(int column) { return sqlite3_column_int64(stmt_, column); }
    Text TextOf(int column)
    {
        const unsigned char* bytes = sqlite3_column_text(stmt_, column);
        const int length = sqlite3_column_bytes(stmt_, column);
        if (bytes == nullptr || length <= 0) return Text();
        return Text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// The row id a one-column, at-most-one-row query yields, if any.
std::optional<std::int64_t> SingleRowId(Statement& query)
{
    if (query.Step() != SQLITE_ROW) return std::nullopt;
    if (query.IsNull(0)) return std::nullopt;
    return query.Int64(0);
}

}  // namespace

// ---------------------------------------------------------------- SqliteDB

SqliteDB::~SqliteDB()
{
    Close();
}

bool SqliteDB::Open(const FilePath& path)
{
    Close();
    if (path.empty() || path.find('\0') != FilePath::npos) return false;
    std::string fileName = path;
    // A relative name that looks like a URI is still a plain file name.
    if (fileName.rfind("file:", 0) == 0) fileName = "./" + fileName;
    // A database the program creates is the user's alone: SQLite would make
    // it readable by everyone (less the umask), and its journals take the
    // database's mode. An empty file is an empty database to SQLite.
    if (fileName != ":memory:") {
        const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
    }
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(fileName.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db);  // a handle is returned even on failure
        return false;
    }
    sqlite3_extended_result_codes(db, 1);
    db_ = db;
    return true;
}

void SqliteDB::Close()
{
    // Record sets on this database become closed record sets.
    for (SqliteTable* table : tables_) table->db_ = nullptr;
    tables_.clear();
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

bool SqliteDB::IsOpen() const
{
    return db_ != nullptr;
}

bool SqliteDB::Execute(const Text& sql)
{
    Statement statement(db_, sql);
    return statement.Ready() && statement.RunToEnd();
}

// ------------------------------------------------------------- SqliteTable

SqliteTable::~SqliteTable()
{
    Close();
}

sqlite3* SqliteTable::Connection() const
{
    return db_ == nullptr ? nullptr : db_->db_;
}

void SqliteTable::MoveTo(std::int64_t rowid)
{
    rowid_ = rowid;
    onRecord_ = true;
    beforeFirst_ = false;
}

void SqliteTable::MoveToEnd()
{
    onRecord_ = false;
    beforeFirst_ = false;
}

bool SqliteTable::Open(SqliteDB& db, const Text& table)
{
    Close();
    const std::optional<Text> quoted = QuotedIdentifier(table);
    if (!quoted || !db.IsOpen()) return false;
    // The table must exist and have row ids.
    Statement probe(db.Handle(), "SELECT rowid FROM " + *quoted + " LIMIT 0");
    if (!probe.Ready() || !probe.RunToEnd()) return false;
    db_ = &db;
    db.tables_.push_back(this);
    table_ = *quoted;
    MoveFirst();
    return true;
}

void SqliteTable::Close()
{
    if (db_ != nullptr) {
        auto& tables = db_->tables_;
        tables.erase(std::remove(tables.begin(), tables.end(), this), tables.end());
    }
    db_ = nullptr;
    table_.clear();
    rowid_ = 0;
    onRecord_ = false;
    beforeFirst_ = false;
}

bool SqliteTable::IsOpen() const
{
    return Connection() != nullptr;
}

bool SqliteTable::MoveToRowIdOf(const std::string& query)
{
    Statement statement(Connection(), query);
    const std::optional<std::int64_t> rowid = SingleRowId(statement);
    if (!rowid) {
        MoveToEnd();
        return false;
    }
    MoveTo(*rowid);
    return true;
}

bool SqliteTable::MoveFirst()
{
    return MoveToRowIdOf("SELECT min(rowid) FROM " + table_);
}

bool SqliteTable::MoveLast()
{
    return MoveToRowIdOf("SELECT max(rowid) FROM " + table_);
}

bool SqliteTable::MoveNext()
{
    if (!IsOpen()) return false;
    if (beforeFirst_) return MoveFirst();
    if (!onRecord_) return false;  // already past the last record
    Statement query(Connection(), "SELECT min(rowid) FROM " + table_ + " WHERE rowid > ?1");
    query.BindRowId(1, rowid_);
    const std::optional<std::int64_t> rowid = SingleRowId(query);
    if (!rowid) {
        MoveToEnd();
        return false;
    }
    MoveTo(*rowid);
    return true;
}

bool SqliteTable::AtEnd() const
{
    return !IsOpen() || !onRecord_;
}

bool SqliteTable::Add(const std::vector<Text>& columns, const std::vector<Text>& values)
{
    if (!IsOpen() || columns.empty() || columns.size() != values.size()) return false;
    Text names;
    Text parameters;
    for (size_t i = 0; i < columns.size(); ++i) {
        const std::optional<Text> quoted = QuotedIdentifier(columns[i]);
        if (!quoted) return false;
        if (i > 0) {
            names += ',';
            parameters += ',';
        }
        names += *quoted;
        parameters += '?';
    }
    Statement insert(Connection(), "INSERT INTO " + table_ + " (" + names + ") VALUES (" + parameters + ")");
    for (size_t i = 0; i < values.size(); ++i) {
        if (!insert.BindText(static_cast<int>(i) + 1, values[i])) return false;
    }
    // A failed INSERT (a duplicate primary key) leaves the table as it was.
    if (!insert.RunToEnd()) return false;
    MoveTo(sqlite3_last_insert_rowid(Connection()));
    return true;
}

int SqliteTable::Count() const
{
    Statement query(Connection(), "SELECT count(*) FROM " + table_);
    if (query.Step() != SQLITE_ROW) return 0;
    const std::int64_t count = query.Int64(0);
    return count > 0x7fffffff ? 0x7fffffff : static_cast<int>(count);
}

Text SqliteTable::Field(const Text& column) const
{
    const std::optional<Text> quoted = QuotedIdentifier(column);
    if (!quoted || !IsOpen() || !onRecord_) return Text();
    Statement query(Connection(), "SELECT " + *quoted + " FROM " + table_ + " WHERE rowid = ?1");
    query.BindRowId(1, rowid_);
    if (query.Step() != SQLITE_ROW) return Text();
    return query.TextOf(0);
}

bool SqliteTable::FindFromCurrent(const Text& column, const Text& value)
{
    const std::optional<Text> quoted = QuotedIdentifier(column);
    if (!quoted || !IsOpen()) return false;
    if (!onRecord_ && !beforeFirst_) return false;  // past the last record
    Statement query(Connection(), "SELECT rowid FROM " + table_ + " WHERE rowid >= ?1 AND " + *quoted +
                                      " = ?2 ORDER BY rowid LIMIT 1");
    // Before the first record the search covers the whole table.
    query.BindRowId(1, beforeFirst_ ? INT64_MIN : rowid_);
    query.BindText(2, value);
    const std::optional<std::int64_t> rowid = SingleRowId(query);
    if (!rowid) return false;
    MoveTo(*rowid);
    return true;
}

bool SqliteTable::DeleteCurrent()
{
    if (!IsOpen() || !onRecord_) return false;
    Statement remove(Connection(), "DELETE FROM " + table_ + " WHERE rowid = ?1");
    remove.BindRowId(1, rowid_);
    if (!remove.RunToEnd() || sqlite3_changes(Connection()) != 1) return false;
    onRecord_ = false;
    beforeFirst_ = true;
    return true;
}

}  // namespace platform
