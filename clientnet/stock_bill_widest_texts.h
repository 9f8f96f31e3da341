// The widest texts the lists of stock bill rows (the verified-bill page of the bill and the
// warehouse clients, the finance client's bill selection, the pending-bill pages) promise to
// show whole, one for each column that holds more than its heading. The verified lists are
// 18 columns on a 1366 px screen, so each free text is given the room of what it holds in
// practice, and the references that say which bill or row a red-ink row reverses get their
// whole length.
#pragma once

namespace velk::clientnet {

inline constexpr const char* kWidestRowId = "202612000001-001";        // the bill number, "-", the row number
inline constexpr const char* kWidestPendingRowId = "20261200001-001";  // a bill not verified yet
inline constexpr const char* kWidestStorageArea = "成品仓库";
inline constexpr const char* kWidestBusinessText = "受托转采购";
inline constexpr const char* kSixCharacterName = "长河电器商行";  // a business partner
inline constexpr const char* kWidestGoodsName = "不锈钢板";
inline constexpr const char* kWidestModel = "M4×20";
inline constexpr const char* kWidestUnit = "平方米";
// A red-ink row's summary names the bill it reverses, its remark the row.
inline constexpr const char* kReversedBillReference = "冲202612000001号单";
inline constexpr const char* kReversedRowReference = "冲202612000001001号";
inline constexpr const char* kWidestTime = "2026-12-31 23:59:59";
// The figures bills carry in practice, as a red-ink row negates them: quantities of five
// digits, unit prices to 99,999.99, amounts to 9,999,999.99. A figure wider than its column
// shows the list's mark and its tool tip (platform/ui/cell_text.h).
inline constexpr const char* kWidestQuantity = "-99999";
inline constexpr const char* kWidestUnitPrice = "-99999.99";
inline constexpr const char* kWidestMoney = "-9999999.99";

}  // namespace velk::clientnet
