// The goods list's books (bench_big_lists, bench_side_by_side): goods records written
// straight into Inventories, directories of 99 goods each, Chinese names, models and units
// drawn from a fixed sequence, so that the list's sort (directories first, then by name,
// model and unit in GBK order) meets real GBK texts; and the body of the full list (30143).
// Header only: each bench is one program.
#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "platform/store/database.h"
#include "platform/text/field.h"
#include "wire/codes.h"
#include "wire/goods_records.h"

namespace velk::bench {

namespace goods_books {

inline constexpr int kPerDirectory = 99;
inline constexpr const char* kSyllables[] = {"红", "星", "牌", "精", "品", "白", "砂", "糖", "东", "方",
                                             "绿", "茶", "大", "米", "面", "粉", "金", "龙", "鱼", "油",
                                             "酱", "醋", "味", "精", "盐", "花", "生", "豆", "奶", "啤"};
inline constexpr const char* kUnits[] = {"件", "箱", "袋", "瓶", "包", "桶", "盒"};

// A name of two to four syllables from the n-th draw of a fixed sequence.
inline std::string Name(std::uint32_t& seed, int syllables) {
  std::string name;
  for (int i = 0; i < syllables; ++i) {
    seed = seed * 1103515245u + 12345u;
    name += kSyllables[(seed >> 16) % std::size(kSyllables)];
  }
  return name;
}

inline void Insert(store::Database& db, int id, const std::string& name, int style, int parent,
                   const std::string& model, const std::string& unit) {
  db.Exec(
      "insert into Inventories(InventoryId,InventoryName,Style,ParentId,Model,Unit,"
      "BarCode,Maker,Descript,CreateTime,Flag,LastEditName,LastEditTime) "
      "values(?,?,?,?,?,?,'6901234567890','某某食品厂','',"
      "'2024-01-01 09:00:00',0,'admin','2024-01-01 09:00:00')",
      id, name, style, parent, model, unit);
}

}  // namespace goods_books

// `goods` records (directories among them) in one transaction of the writer's connection.
inline void WriteGoods(store::Database& db, int goods) {
  using namespace goods_books;
  db.Begin();
  std::uint32_t seed = 7;
  const int directories = (goods + kPerDirectory) / (kPerDirectory + 1);
  for (int d = 0; d < directories; ++d)
    Insert(db, 30000001 + d, Name(seed, 2) + "类", wire::STYLE_DIRECTORY, 0, "", "");
  for (int g = 0; g < goods - directories; ++g) {
    seed = seed * 1103515245u + 12345u;
    const std::string model = std::to_string(100 + (seed >> 16) % 900) + "克";
    Insert(db, 31000001 + g, Name(seed, 2 + g % 3), wire::STYLE_INVT, 30000001 + g % directories, model,
           kUnits[g % std::size(kUnits)]);
  }
  db.Commit();
}

// The full goods list, by the server's order.
inline std::vector<char> GoodsListBody() {
  std::vector<char> body(sizeof(wire::InvtListBody), '\0');
  text::FieldWriter(body).Int(0, sizeof(wire::InvtListBody::SortBy), 0);
  return body;
}

}  // namespace velk::bench
