// What the bill editors do with rows, without widgets: the checks of "添加明细" in their order
// and the rows it adds, the rows a double-click takes back to the row editors, the save steps
// up to the request (party, person in charge, rows, then every row stamped with the head),
// the list's columns, and the price and money of the trade editors.
//
// Messages are the editor kind's texts (bill_editor_kinds.h); a check that fails returns its
// message and nothing changes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bills/editors/bill_editor_kinds.h"
#include "clientnet/bill_requests.h"
#include "platform/ui/list_column.h"

namespace velk::bills {

using clientnet::_SAS_BILLROWREC;

// An entry of a storage-area list: the sub-account id (item data) and its name (text).
struct StorageArea {
  int id = 0;
  std::string name;
};

// What the row editors hold.
struct RowInputs {
  std::optional<StorageArea> area;    // the storage area; the out area of an allocation line
  std::optional<StorageArea> inArea;  // the in area of an allocation line
  int goodsId = -1;                   // -1: no goods
  std::string goodsName, model, unit;
  int actionEntry = -1;  // stock editors: 0 in (action 1), 1 out (action 2), -1 none chosen
  int quantity = 0;
  std::string money;  // trade editors: the money control's text
  std::string remark;
};

// "添加明细": the message of the first check that fails (storage area, goods, action type,
// quantity, the one-area rule of split/merge bills, a money text that 31101 cannot carry), or
// nullptr when the row may be added.
const char* CheckNewRow(const BillEditorKind& kind, const RowInputs& in, const std::vector<_SAS_BILLROWREC>& rows);
// The rows the inputs add: one, or an allocation line's out row and in row. headType is the
// business type of the head the editor was opened with (purchase and sales rows take it).
std::vector<_SAS_BILLROWREC> NewRows(const BillEditorKind& kind, int headType, const RowInputs& in);

// The rows a double-click on row `hit` takes back: the hit row alone, or in an allocation bill
// the pair by position ((p, p+1) for an even p, (p-1, p) for an odd one) when the partner
// exists and completes the pair (the other action type, the same goods and quantity).
struct RowSpan {
  std::size_t first = 0;
  std::size_t count = 0;
};
RowSpan RowsTakenBack(const BillEditorKind& kind, const std::vector<_SAS_BILLROWREC>& rows, std::size_t hit);
// What the taken rows put back into the row editors: the hit row's goods, quantity, remark,
// money and action; its storage area (an allocation: the out row's area and the in row's
// area, each only when the span holds such a row).
RowInputs InputsOf(const BillEditorKind& kind, const std::vector<_SAS_BILLROWREC>& rows, RowSpan span, std::size_t hit);

// A choice of a picker.
struct PickedId {
  int id = 0;
  int style = 0;
  std::string name;
};
struct SaveInputs {
  std::optional<PickedId> party;   // editors with a party
  std::optional<PickedId> person;  // the person in charge
  std::string summary;
  int paymentMode = 0;  // trade editors
};
// The save up to the request, in the editor's order: the party into the head (editors without
// a party: no relation), the person in charge, the rows, then summary and payment mode into
// the head and the head into every row. Returns the message that stops the save (the head may
// already hold the values taken before it), or nullptr with the rows ready to send.
const char* PrepareSave(const BillEditorKind& kind, _SAS_BILLROWREC& head, std::vector<_SAS_BILLROWREC>& rows,
                        const SaveInputs& in);

// ---- the rows list ----
std::vector<ui::ListColumn> ColumnsOf(const BillEditorKind& kind);
// A row's cells are those of every bill's rows (billcommon/bill_row_cells.h), with the
// trade editors' unit price and money.

// ---- money of the trade editors ----
// The money when the price is entered: quantity x price (the money control rounds it).
double MoneyOfPrice(int quantity, double price);
// The price when the money is entered: money / quantity, divided in whole cents and rounded
// once (text::DivideMoney); nothing for a quantity of 0, whose price stays as it is.
std::optional<double> PriceOfMoney(int quantity, double money);

}  // namespace velk::bills
