// The goods requests where they differ from the other trees: goods named by their creator
// and unique by name, model and unit, the update of the whole record, and the goods lists
// with model and unit, over the request protocol.
#include "server/services/tests/tree_clients.h"
#include "wire/status.h"

namespace velk::testing {
namespace {

using wire::_INVT_CHILD_ROW;
using wire::_INVT_DETAIL_ROW;
using wire::_INVT_UPDATE_BODY;

const TreeRow kTop{};

class GoodsTest : public ::testing::Test {
 protected:
  RawAnswer Create(int parentId, const std::string& name, const std::string& model, const std::string& unit) {
    return server.Request(wire::REQ_INVT_CREATE, InvtClient::CreateBody(parentId, name, model, unit));
  }
  TreeRow NewGoods(int parentId, const std::string& name, const std::string& model, const std::string& unit) {
    return goods.Created(server, [&] { return Create(parentId, name, model, unit); });
  }
  std::vector<text::FieldReader> List(int order) {
    last = server.Request(wire::REQ_INVT_LIST, InvtClient::IdBody(order));
    return Rows(last, sizeof(_INVT_DETAIL_ROW));
  }
  std::vector<std::string> Models(const std::vector<text::FieldReader>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(Field(r, VELK_FIELD(_INVT_DETAIL_ROW, Model)));
    return out;
  }
  Body UpdateBody(int id, const std::string& name, const std::string& model, const std::string& unit) {
    using B = _INVT_UPDATE_BODY;
    Body b = InvtClient::UpdateBody(server, id, &name, nullptr, nullptr);
    return b.Text(VELK_FIELD(B, Model), model).Text(VELK_FIELD(B, Unit), unit);
  }

  TestServer server;
  InvtClient goods;
  RawAnswer last;
};

// Only a goods directory holds new goods: a goods record as parent is refused.
TEST_F(GoodsTest, GoodsCannotBeCreatedUnderAGoodsRecord) {
  const TreeRow record = NewGoods(0, "螺丝", "M3", "个");
  server.ClearNotices();
  ExpectRefused(server, Create(record.id, "螺母", "M3", "个"), -3010101, "当前操作所在的目录已经不存在！");
  ExpectRefused(server, server.Request(wire::REQ_INVT_DIR_CREATE, InvtClient::DirCreateBody(record.id)), -3010201,
                "当前操作所在的目录已经不存在！");
}

// Name, model and unit are required (white space alone counts as empty) and stored trimmed.
TEST_F(GoodsTest, NameModelAndUnitAreRequiredAndTrimmed) {
  ExpectRefused(server, Create(0, "   ", "M3", "个"), -3010102, "商品名称不能为空！");
  ExpectRefused(server, Create(0, "螺丝", " ", "个"), -3010103, "规格型号不能为空！");
  ExpectRefused(server, Create(0, "螺丝", "M3", ""), -3010104, "计量单位不能为空！");
  EXPECT_TRUE(goods.All(server).empty());

  ExpectChanged(server, Create(0, "  螺丝 ", " M3 ", " 个 "), wire::NOTICE_INVT);
  const std::vector<text::FieldReader> rows = List(0);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Field(rows[0], VELK_FIELD(_INVT_DETAIL_ROW, InventoryName)), "螺丝");
  EXPECT_EQ(Field(rows[0], VELK_FIELD(_INVT_DETAIL_ROW, Model)), "M3");
  EXPECT_EQ(Field(rows[0], VELK_FIELD(_INVT_DETAIL_ROW, Unit)), "个");
  EXPECT_EQ(Field(rows[0], VELK_FIELD(_INVT_DETAIL_ROW, BarCode)), "6901234567892");
}

// A name that fills its field without a terminator is cut to width-1 bytes, and never in
// the middle of a character: 1 + 25 * 2 bytes keep "a" and 24 characters, not 24.5.
TEST_F(GoodsTest, ANameWithoutTerminatorIsCutAtACharacterBoundary) {
  using B = wire::_INVT_CREATE_BODY;
  std::string full = "a";
  for (int i = 0; i < 25; ++i) full += "螺";
  Body body = InvtClient::CreateBody(0, "", "M3", "个");
  body.Raw(VELK_FIELD(B, InventoryName), text::Utf8ToGbk(full));
  ExpectChanged(server, server.Request(wire::REQ_INVT_CREATE, body), wire::NOTICE_INVT);
  const std::vector<text::FieldReader> rows = List(0);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Field(rows[0], VELK_FIELD(_INVT_DETAIL_ROW, InventoryName)),
            full.substr(0, full.size() - std::string("螺").size()));
  EXPECT_EQ(Field(rows[0], VELK_FIELD(_INVT_DETAIL_ROW, Model)), "M3");
}

// Name, model and unit together are unique over the whole table, whatever the directory.
TEST_F(GoodsTest, TheSameNameModelAndUnitAreRefusedInAnyDirectory) {
  const TreeRow dir = goods.NewDir(server);
  NewGoods(0, "螺丝", "M3", "个");
  NewGoods(0, "螺丝", "M3", "盒");
  server.ClearNotices();
  ExpectRefused(server, Create(dir.id, "螺丝", "M3", "个"), -3010105, "该商品记录已经存在！");
}

// 30143 with 1 orders by model; otherwise directories first, then name, model and unit.
TEST_F(GoodsTest, TheFullListOrdersByModelOrDirectoriesFirst) {
  NewGoods(0, "乙", "B", "个");
  NewGoods(0, "甲", "C", "个");
  NewGoods(0, "甲", "A", "个");
  goods.NewDir(server);
  EXPECT_EQ(Models(List(wire::INVT_LIST_BY_MODEL)), (std::vector<std::string>{"", "A", "B", "C"}));
  const std::vector<text::FieldReader> rows = List(0);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(Field(rows[0], VELK_FIELD(_INVT_DETAIL_ROW, InventoryName)), "商品目录(1)");
  EXPECT_EQ(Models(rows), (std::vector<std::string>{"", "A", "C", "B"}));
}

// The child list carries model and unit in 141-byte rows: directories, then name and model.
TEST_F(GoodsTest, TheChildListCarriesModelAndUnit) {
  const TreeRow dir = goods.NewDir(server);
  const TreeRow parent = goods.Get(server, dir.id);
  NewGoods(dir.id, "螺丝", "M4", "个");
  NewGoods(dir.id, "螺丝", "M3", "盒");
  goods.NewDir(server, parent);
  const RawAnswer a = goods.ChildList(server, parent);
  const std::vector<text::FieldReader> rows = Rows(a, sizeof(_INVT_CHILD_ROW));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(IntField(rows[0], VELK_FIELD(_INVT_CHILD_ROW, Style)), wire::STYLE_DIRECTORY);
  EXPECT_EQ(Field(rows[1], VELK_FIELD(_INVT_CHILD_ROW, Model)), "M3");
  EXPECT_EQ(Field(rows[1], VELK_FIELD(_INVT_CHILD_ROW, Unit)), "盒");
  EXPECT_EQ(Field(rows[2], VELK_FIELD(_INVT_CHILD_ROW, Model)), "M4");
  EXPECT_EQ(IntField(rows[2], VELK_FIELD(_INVT_CHILD_ROW, ParentId)), dir.id);
}

// Directory names are unique among directories only: a goods record's name is free.
TEST_F(GoodsTest, ADirectoryMayTakeAGoodsRecordsName) {
  const TreeRow dir = goods.NewDir(server);
  const TreeRow record = NewGoods(0, "螺丝", "M3", "个");
  server.ClearNotices();
  ExpectChanged(server, goods.Rename(server, dir, "螺丝"), wire::NOTICE_INVT);
  ExpectRefused(server, server.Request(wire::REQ_INVT_DIR_RENAME, InvtClient::DirRenameBody(record.id, "五金")),
                -3011102, "未找到指定的目录！");
  ExpectRefused(server, server.Request(wire::REQ_INVT_DIR_RENAME, InvtClient::DirRenameBody(dir.id, " ")), -3011101,
                "目录名称不能为空！");
}

// The update writes the name trimmed and the other fields as sent; it requires name, model
// and unit and a record that exists.
TEST_F(GoodsTest, TheUpdateRewritesTheRecord) {
  const TreeRow record = NewGoods(0, "螺丝", "M3", "个");
  server.ClearNotices();
  ExpectRefused(server, server.Request(wire::REQ_INVT_UPDATE, UpdateBody(record.id, " ", "M3", "个")), -3011202,
                "名称不能为空！");
  ExpectRefused(server, server.Request(wire::REQ_INVT_UPDATE, UpdateBody(record.id, "螺丝", " ", "个")), -3011203,
                "型号不能为空！");
  ExpectRefused(server, server.Request(wire::REQ_INVT_UPDATE, UpdateBody(record.id, "螺丝", "M3", "")), -3011204,
                "计量单位不能为空！");
  ExpectRefused(server, server.Request(wire::REQ_INVT_UPDATE, UpdateBody(record.id, "螺丝", "M3", "个").CutTo(406)),
                -3011201, "未找到指定的记录！");

  ExpectChanged(server, server.Request(wire::REQ_INVT_UPDATE, UpdateBody(record.id, " 螺钉 ", "M5 ", "袋")),
                wire::NOTICE_INVT);
  const RawAnswer detail = server.Request(wire::REQ_INVT_DETAIL, InvtClient::IdBody(record.id));
  const std::vector<text::FieldReader> rows = Rows(detail, sizeof(_INVT_DETAIL_ROW));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Field(rows[0], VELK_FIELD(_INVT_DETAIL_ROW, InventoryName)), "螺钉");
  EXPECT_EQ(Field(rows[0], VELK_FIELD(_INVT_DETAIL_ROW, Model)), "M5 ");
  EXPECT_EQ(Field(rows[0], VELK_FIELD(_INVT_DETAIL_ROW, Descript)), "说明");

  ExpectRefused(server, server.Request(wire::REQ_INVT_DETAIL, InvtClient::IdBody(99999999)), -3014401,
                "未找到指定的记录！");
}

// Goods renamed onto the name, model and unit of other goods were accepted: two records
// shown alike in every book. The update is refused as the creation is, the record left as
// it was; its own name, model and unit, or another unit, pass.
TEST_F(GoodsTest, AnUpdateOntoAnotherRecordsNameModelAndUnitIsRefused) {
  NewGoods(0, "螺丝", "M3", "个");
  const TreeRow other = NewGoods(0, "螺钉", "M3", "个");
  server.ClearNotices();
  const auto update = [&](const std::string& name, const std::string& model, const std::string& unit) {
    return server.Request(wire::REQ_INVT_UPDATE, UpdateBody(other.id, name, model, unit));
  };
  ExpectRefused(server, update(" 螺丝 ", "M3 ", " 个"), -3010105, "该商品记录已经存在！");
  EXPECT_EQ(goods.Get(server, other.id).name, "螺钉");
  ExpectChanged(server, update("螺钉", "M3", "个"), wire::NOTICE_INVT);
  ExpectChanged(server, update("螺丝", "M3", "盒"), wire::NOTICE_INVT);
}

}  // namespace
}  // namespace velk::testing
