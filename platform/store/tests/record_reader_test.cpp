// CRecordReader: values read across stored types, NULL as zero or empty, columns found
// whatever their case, and reads outside the rows reported instead of made up.
#include <gtest/gtest.h>

#include "platform/store/record_reader.h"
#include "platform/store/tests/temp_store.h"

namespace velk::store::testing {
namespace {

class RecordReaderTest : public TempStore {
 protected:
  void SetUp() override {
    TempStore::SetUp();
    db_.ExecScript(
        "CREATE TABLE Goods(Id INTEGER, Name TEXT, Price REAL, Active INTEGER);"
        "INSERT INTO Goods VALUES(1, '螺丝', 2.5, 1);"
        "INSERT INTO Goods VALUES(2, NULL, NULL, NULL);"
        "INSERT INTO Goods VALUES(NULL, 'x', -3.99, 0);");
  }
  CRecordReader rs_;
};

// Pins a NULL that reads as garbage or throws instead of the fixed defaults.
TEST_F(RecordReaderTest, NullReadsAsZeroEmptyZeroAndFalse) {
  rs_.Open(db_, "SELECT * FROM Goods WHERE Id = ?", 2);
  ASSERT_EQ(rs_.RecordCount(), 1);
  EXPECT_EQ(rs_.GetInt("Id"), 2);
  EXPECT_EQ(rs_.GetString("Name"), "");
  EXPECT_EQ(rs_.GetDouble("Price"), 0.0);
  EXPECT_FALSE(rs_.GetBool("Active"));
  // Every getter on every NULL column, not only the one the column is meant for.
  for (const char* column : {"Name", "Price", "Active"}) {
    EXPECT_EQ(rs_.GetInt(column), 0) << column;
    EXPECT_EQ(rs_.GetInt64(column), 0) << column;
    EXPECT_EQ(rs_.GetString(column), "") << column;
    EXPECT_EQ(rs_.GetDouble(column), 0.0) << column;
    EXPECT_FALSE(rs_.GetBool(column)) << column;
  }
}

// Pins getters that misread a value stored with another type than the one asked for.
TEST_F(RecordReaderTest, GettersConvertBetweenStoredTypes) {
  struct Case {
    const char* value;  // SQL expression
    int asInt;
    double asDouble;
    bool asBool;
    const char* asString;
  };
  const Case cases[] = {
      {"2.99", 2, 2.99, true, "2.99"},
      {"-2.99", -2, -2.99, true, "-2.99"},
      {"' 42abc'", 42, 42.0, true, " 42abc"},
      {"'abc'", 0, 0.0, false, "abc"},
      {"'true'", 0, 0.0, true, "true"},
      {"'TRUE'", 0, 0.0, true, "TRUE"},
      {"'1'", 1, 1.0, true, "1"},
      {"'0'", 0, 0.0, false, "0"},
      {"'-7.5'", -7, -7.5, true, "-7.5"},
      {"0", 0, 0.0, false, "0"},
      {"-123456", -123456, -123456.0, true, "-123456"},
      {"0.5", 0, 0.5, true, "0.5"},
  };
  for (const Case& c : cases) {
    rs_.Open(db_, std::string("SELECT ") + c.value + " AS v");
    ASSERT_EQ(rs_.RecordCount(), 1);
    EXPECT_EQ(rs_.GetInt("v"), c.asInt) << c.value;
    EXPECT_DOUBLE_EQ(rs_.GetDouble("v"), c.asDouble) << c.value;
    EXPECT_EQ(rs_.GetBool("v"), c.asBool) << c.value;
    EXPECT_EQ(rs_.GetString("v"), c.asString) << c.value;
  }
}

// Pins a column lookup that depends on the case a handler happens to write.
TEST_F(RecordReaderTest, ColumnsAreFoundWhateverTheirCase) {
  rs_.Open(db_, "SELECT Id, Name FROM Goods WHERE Id = 1");
  EXPECT_EQ(rs_.GetString("NAME"), "螺丝");
  EXPECT_EQ(rs_.GetString("name"), "螺丝");
  EXPECT_EQ(rs_.GetInt("iD"), 1);
}

// Pins a count that is only an estimate, rows read out of order, and a read past the end
// or of a missing column that returns a default instead of failing.
TEST_F(RecordReaderTest, CountIsExactAndReadsOutsideTheRowsFail) {
  rs_.Open(db_, "SELECT Id, Price FROM Goods ORDER BY Price");
  ASSERT_EQ(rs_.RecordCount(), 3);
  std::vector<double> prices;
  for (; !rs_.IsEOF(); rs_.MoveNext()) prices.push_back(rs_.GetDouble("Price"));
  EXPECT_EQ(prices, (std::vector<double>{0.0, -3.99, 2.5}));  // NULL sorts first
  EXPECT_THROW(rs_.GetInt("Id"), DbError);
  rs_.MoveFirst();
  EXPECT_EQ(rs_.GetInt("Id"), 2);
  EXPECT_THROW(rs_.GetInt("NoSuchColumn"), DbError);

  rs_.Open(db_, "SELECT Id FROM Goods WHERE Id = 99");
  EXPECT_EQ(rs_.RecordCount(), 0);
  EXPECT_TRUE(rs_.IsEOF());
  EXPECT_THROW(rs_.GetInt("Id"), DbError);
}

// Pins a reader reused for a second query that still shows the first one's rows, also when
// the second query fails.
TEST_F(RecordReaderTest, ASecondOpenReplacesTheFirst) {
  rs_.Open(db_, "SELECT Name FROM Goods");
  rs_.MoveNext();
  rs_.Open(db_, "SELECT Id FROM Goods WHERE Id = ?", 1);
  EXPECT_EQ(rs_.RecordCount(), 1);
  EXPECT_EQ(rs_.GetInt("Id"), 1);  // positioned on its first row
  EXPECT_THROW(rs_.GetString("Name"), DbError);

  EXPECT_THROW(rs_.Open(db_, "SELECT * FROM NoSuchTable"), DbError);
  EXPECT_EQ(rs_.RecordCount(), 0);
  EXPECT_THROW(rs_.GetInt("Id"), DbError);

  rs_.Close();
  rs_.Close();  // closing an empty reader is harmless
  EXPECT_EQ(rs_.RecordCount(), 0);
}

// A list's rows read their columns in one order, but a row may skip a column or ask for it
// in another case or order: the row reader remembers where it found each name, and a read
// that is not the one it expects next must still get its own column, never its neighbour's,
// on every row.
TEST_F(RecordReaderTest, AStatementRowFindsEachColumnHoweverItsReadsAreOrdered) {
  struct Read {
    const char* column;
    std::string value;  // of the rows with Id 1 and 2, as GetString gives it, joined by '|'
  };
  const std::vector<std::vector<Read>> orders = {
      {{"Id", "1|2"}, {"Name", "螺丝|"}, {"Price", "2.5|"}, {"Active", "1|"}},
      {{"Active", "1|"}, {"Id", "1|2"}, {"NAME", "螺丝|"}, {"name", "螺丝|"}, {"Id", "1|2"}},
      {{"Price", "2.5|"}, {"Price", "2.5|"}, {"id", "1|2"}},
  };
  for (const std::vector<Read>& order : orders) {
    Statement s = db_.Prepare("SELECT Id, Name, Price, Active FROM Goods WHERE Id IN (1, 2) ORDER BY Id");
    const StatementRow row(s);
    std::vector<std::string> got(order.size());
    for (int n = 0; s.Step(); ++n)
      for (std::size_t i = 0; i < order.size(); ++i) got[i] += (n > 0 ? "|" : "") + row.GetString(order[i].column);
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(got[i], order[i].value) << order[i].column;
    EXPECT_THROW(row.GetInt("Missing"), DbError);
  }
}

}  // namespace
}  // namespace velk::store::testing
