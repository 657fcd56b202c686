// SqliteDB / SqliteTable: the record-set behaviour the order passes rely on.
#include "platform/sqlite_db.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/scratch_folder.h"
#include "tracking/order_tables.h"

namespace {

using platform::SqliteDB;
using platform::SqliteTable;
using platform::Text;

// Column names passed to every Add; the values in each call follow this same order.
const std::vector<Text> kColumns = {"ID", "NAME"};

// Each test gets a fresh seller.DB inside its own scratch folder, with tables OK1 and OK2 made by
// CreateOrderTableStatement and ok1_ already open on OK1.
class SqliteDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty path means the scratch folder was not made; stopping here keeps the database
        // from being opened at "/seller.DB".
        ASSERT_FALSE(folder_.empty());
        ASSERT_TRUE(db_.Open(folder_ + "/seller.DB"));
        ASSERT_TRUE(db_.Execute(CreateOrderTableStatement("OK1")));
        ASSERT_TRUE(db_.Execute(CreateOrderTableStatement("OK2")));
        ASSERT_TRUE(ok1_.Open(db_, "OK1"));
    }
    void TearDown() override
    {
        ok1_.Close();
        db_.Close();
    }

    // A failed ASSERT inside this void helper returns from the helper only, so the calling test
    // carries on with its later checks.
    void AddAll(SqliteTable& table, const std::vector<std::pair<Text, Text>>& records)
    {
        for (const auto& [id, name] : records) ASSERT_TRUE(table.Add(kColumns, {id, name}));
    }
    // IDs from the current record to the end.
    std::vector<Text> IdsFromCurrent(SqliteTable& table)
    {
        std::vector<Text> ids;
        while (!table.AtEnd()) {
            ids.push_back(table.Field("ID"));
            table.MoveNext();
        }
        return ids;
    }

    // scratch_ is declared before folder_, so it is built first and folder_ can read its path;
    // being declared first, it is also destroyed last, after db_ and ok1_ have been closed.
    const test_support::ScratchFolder scratch_{"dorvan-sqlite"};
    const std::string folder_ = scratch_.Path().string();
    SqliteDB db_;
    SqliteTable ok1_;
};

// A second Add with an existing ID fails, so the count stays 1 and the stored name remains "B".
TEST_F(SqliteDbTest, DuplicateAddFailsAndKeepsTheFirstName)
{
    AddAll(ok1_, {{"123", "B"}});
    ok1_.MoveLast();
    EXPECT_FALSE(ok1_.Add(kColumns, {"123", "A"}));
    EXPECT_EQ(ok1_.Count(), 1);
    ASSERT_TRUE(ok1_.MoveFirst());
    EXPECT_EQ(ok1_.Field("NAME"), "B");
}

// Records come back in the order they were added, not sorted by ID: "9", "1", "5".
TEST_F(SqliteDbTest, VisitsRecordsInInsertionOrder)
{
    AddAll(ok1_, {{"9", "x"}, {"1", "y"}, {"5", "z"}});
    ASSERT_TRUE(ok1_.MoveFirst());
    EXPECT_EQ(IdsFromCurrent(ok1_), (std::vector<Text>{"9", "1", "5"}));
    EXPECT_FALSE(ok1_.MoveNext());  // stays past the end
    EXPECT_TRUE(ok1_.AtEnd());
    ASSERT_TRUE(ok1_.MoveLast());
    EXPECT_EQ(ok1_.Field("ID"), "5");
}

// Deleting "b" puts the position before the first record: AtEnd is true, Field gives an empty text
// and a second DeleteCurrent fails; MoveNext then lands on "a", so the walk gives a and c.
TEST_F(SqliteDbTest, DeleteLeavesPositionBeforeTheFirstRecord)
{
    AddAll(ok1_, {{"a", "1"}, {"b", "2"}, {"c", "3"}});
    ASSERT_TRUE(ok1_.MoveFirst());
    ASSERT_TRUE(ok1_.MoveNext());
    ASSERT_TRUE(ok1_.DeleteCurrent());
    EXPECT_TRUE(ok1_.AtEnd());
    EXPECT_EQ(ok1_.Field("ID"), "");
    EXPECT_FALSE(ok1_.DeleteCurrent());  // nothing is current
    ASSERT_TRUE(ok1_.MoveNext());
    EXPECT_EQ(IdsFromCurrent(ok1_), (std::vector<Text>{"a", "c"}));
}

// With the only record gone, MoveNext finds nothing, and the table reports both end and zero
// records.
TEST_F(SqliteDbTest, DeletingTheOnlyRecordThenNextFindsNothing)
{
    AddAll(ok1_, {{"a", "1"}});
    ASSERT_TRUE(ok1_.MoveFirst());
    ASSERT_TRUE(ok1_.DeleteCurrent());
    EXPECT_FALSE(ok1_.MoveNext());
    EXPECT_TRUE(ok1_.AtEnd());
    EXPECT_EQ(ok1_.Count(), 0);
}

// The search value is matched literally and in full: quotes are not read as SQL, "it's" does not
// match the stored "it''s", "20" does not match "200", and the drop-table text leaves the count at
// 4.
TEST_F(SqliteDbTest, FindComparesTheWholeValueEvenWithQuotes)
{
    AddAll(ok1_, {{"100", "n1"}, {"1' OR '1'='1", "n2"}, {"it''s", "n3"}, {"200", "n4"}});
    struct Case {
        Text value;
        bool found;
        Text name;
    };
    const Case cases[] = {
        {"1' OR '1'='1", true, "n2"},
        {"x' OR '1'='1", false, ""},
        {"it''s", true, "n3"},
        {"it's", false, ""},
        {"200", true, "n4"},
        {"20", false, ""},
        {"'; DROP TABLE OK1; --", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Each case starts again from the first record, so an earlier case's match does not shift
        // where this one begins.
        ASSERT_TRUE(ok1_.MoveFirst());
        EXPECT_EQ(ok1_.FindFromCurrent("ID", c.value), c.found);
        // Not found: the position stays on the first record.
        EXPECT_EQ(ok1_.Field("NAME"), c.found ? c.name : "n1");
    }
    EXPECT_EQ(ok1_.Count(), 4);
}

// The search begins with the current record itself and runs forward only; a failed search leaves
// the position where it was, here on ID "3".
TEST_F(SqliteDbTest, FindStartsAtTheCurrentRecord)
{
    AddAll(ok1_, {{"1", "x"}, {"2", "y"}, {"3", "x"}});
    ASSERT_TRUE(ok1_.MoveFirst());
    ASSERT_TRUE(ok1_.FindFromCurrent("NAME", "x"));  // the current one itself
    EXPECT_EQ(ok1_.Field("ID"), "1");
    ASSERT_TRUE(ok1_.MoveNext());
    ASSERT_TRUE(ok1_.FindFromCurrent("NAME", "x"));  // skips the earlier match
    EXPECT_EQ(ok1_.Field("ID"), "3");
    EXPECT_FALSE(ok1_.FindFromCurrent("NAME", "y"));  // "y" lies behind
    EXPECT_EQ(ok1_.Field("ID"), "3");
}

// ok2 is closed before OK2 is dropped, then opened again on the recreated empty table, while OK1
// keeps both of its records.
TEST_F(SqliteDbTest, DropAndRecreateEmptiesOk2AndLeavesOk1)
{
    SqliteTable ok2;
    ASSERT_TRUE(ok2.Open(db_, "OK2"));
    AddAll(ok1_, {{"1", "a"}, {"2", "b"}});
    AddAll(ok2, {{"1", "a"}, {"3", "c"}});
    ok2.Close();
    ASSERT_TRUE(db_.Execute("drop table OK2"));
    ASSERT_TRUE(db_.Execute(CreateOrderTableStatement("OK2")));
    ASSERT_TRUE(ok2.Open(db_, "OK2"));
    EXPECT_EQ(ok2.Count(), 0);
    EXPECT_TRUE(ok2.AtEnd());
    ASSERT_TRUE(ok1_.MoveFirst());
    EXPECT_EQ(IdsFromCurrent(ok1_), (std::vector<Text>{"1", "2"}));
}

// Text holding two statements is refused as a whole: T is not created and OK1 is not dropped, as
// the later Add on it shows; text that is not SQL also fails.
TEST_F(SqliteDbTest, ExecuteRunsOneStatementOnly)
{
    EXPECT_FALSE(db_.Execute("create table T (x); drop table OK1"));
    SqliteTable t;
    EXPECT_FALSE(t.Open(db_, "T"));  // refused as a whole, not run in part
    EXPECT_TRUE(ok1_.Add(kColumns, {"still", "there"}));
    EXPECT_FALSE(db_.Execute("not sql at all"));
}

// Code page 936 bytes are stored, found and read back unchanged, including trail bytes that equal
// ASCII punctuation.
TEST_F(SqliteDbTest, CodePage936BytesRoundTrip)
{
    const Text name = "\xC2\xF2\xBC\xD2\x5C\x5D";  // two GBK characters (trail bytes '\', ']')
    AddAll(ok1_, {{"7", name}});
    ASSERT_TRUE(ok1_.MoveFirst());
    ASSERT_TRUE(ok1_.FindFromCurrent("NAME", name));
    EXPECT_EQ(ok1_.Field("NAME"), name);
}

// The path bytes given as UTF-8 become the file name as they are, so the file is found under the
// same name written as a UTF-8 literal.
TEST_F(SqliteDbTest, PathIsOpenedWithTheFileSystemsOwnBytes)
{
    SqliteDB other;
    ASSERT_TRUE(other.Open(folder_ + "/bj\xC3\xB6rn-\xE4\xB9\xB0\xE5\xAE\xB6.DB"));  // "björn-买家" in UTF-8
    EXPECT_TRUE(other.Execute("create table OK1 (ID text)"));
    other.Close();
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder_) / "björn-买家.DB"));
}

// Four record sets that are not open: never opened, opened on a missing table, opened with a name
// holding a quote and statement text, and closed after use; every method then gives false, zero,
// an empty text, or true for AtEnd.
TEST_F(SqliteDbTest, ClosedRecordSetsFailQuietly)
{
    SqliteTable neverOpened;
    SqliteTable onMissingTable;
    EXPECT_FALSE(onMissingTable.Open(db_, "NOPE"));
    SqliteTable quotedName;
    EXPECT_FALSE(quotedName.Open(db_, "OK1\" ; drop table OK1; --"));
    SqliteTable closedAfterUse;
    ASSERT_TRUE(closedAfterUse.Open(db_, "OK1"));
    closedAfterUse.Close();

    for (SqliteTable* table : {&neverOpened, &onMissingTable, &quotedName, &closedAfterUse}) {
        EXPECT_FALSE(table->IsOpen());
        EXPECT_FALSE(table->MoveFirst());
        EXPECT_FALSE(table->MoveLast());
        EXPECT_FALSE(table->MoveNext());
        EXPECT_TRUE(table->AtEnd());
        EXPECT_FALSE(table->Add(kColumns, {"1", "a"}));
        EXPECT_EQ(table->Count(), 0);
        EXPECT_EQ(table->Field("ID"), "");
        EXPECT_FALSE(table->FindFromCurrent("ID", "1"));
        EXPECT_FALSE(table->DeleteCurrent());
    }
    // A count of 0 and a working Add show that OK1 still exists and was not written by any of the
    // four.
    EXPECT_EQ(ok1_.Count(), 0);  // OK1 was neither written nor dropped
    EXPECT_TRUE(ok1_.Add(kColumns, {"1", "a"}));
}

// Closing the database closes ok1_ with it: the record set reports not open, counts 0 and refuses
// Add, and Execute on the closed database fails.
TEST_F(SqliteDbTest, ClosingTheDatabaseClosesItsRecordSets)
{
    AddAll(ok1_, {{"1", "a"}});
    db_.Close();
    EXPECT_FALSE(ok1_.IsOpen());
    EXPECT_EQ(ok1_.Count(), 0);
    EXPECT_FALSE(ok1_.Add(kColumns, {"2", "b"}));
    EXPECT_FALSE(db_.Execute("drop table OK1"));
}

// Open fails for an empty path and for a folder that cannot exist under /proc; after a failed Open
// the database reports not open and Execute fails.
TEST(SqliteDbOpen, FailsForAFolderThatCannotHoldTheFile)
{
    SqliteDB db;
    EXPECT_FALSE(db.Open(""));
    EXPECT_FALSE(db.Open("/proc/self/no-such-folder/x.DB"));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(db.Execute("create table OK1 (ID text)"));
}

}  // namespace
