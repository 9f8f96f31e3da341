// The pieces the opening-balance dialogs share: the rows list laid out from a column table,
// the one-line list that shows a chosen business relation or member, the drop-down of a
// ledger's sub-accounts, and the numeric fields that filter what is typed and compute when
// they are left.
#pragma once

#include <QObject>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "clientnet/net_service_para.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "opening/ledger_families.h"
#include "platform/ui/dialog.h"
#include "wire/opening_records.h"

class QBoxLayout;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QWidget;

namespace velk::opening {

using clientui::CListCtrlEx;

// Row heights of the opening dialogs' lists.
inline constexpr int kRowListHeight = 21;
inline constexpr int kChosenLineHeight = 18;

// A rows list with grid lines and full-row selection, row height 21.
CListCtrlEx* MakeRowList(int id, const std::vector<LedgerColumn>& columns);
// Replaces the rows; each item's data is the row's index in `rows`.
void FillRowList(CListCtrlEx* list, const std::vector<LedgerColumn>& columns, const std::vector<_OPENING_ROW>& rows);
// The row an item of such a list shows; nullptr for no item.
const _OPENING_ROW* ListedRow(const CListCtrlEx* list, const std::vector<_OPENING_ROW>& rows, int item);

// The one-line list of a chosen relation or member (no heading, row height 18); Show
// replaces its item, Clear empties it.
CListCtrlEx* MakeChosenLine(int id);
void ShowChosen(CListCtrlEx* line, const std::string& name);

// The ledger's sub-accounts (request 50142, "CUR") as items (text AccountName, data the id),
// none selected; a failed request leaves the list empty, says so over `parent` and gives
// false.
QComboBox* MakeSubAccountCombo(int id);
bool FillSubAccounts(QWidget* parent, QComboBox* combo, int ledger);
// The item whose data is the id becomes the selection, searching from the first; none
// when there is no such item.
void SelectSubAccount(QComboBox* combo, int id);
// The selected item's id; 0 when none is selected.
int SelectedSubAccount(const QComboBox* combo);

// The characters a money field of the opening dialogs takes: as many as a row's money holds
// ("-999999999.99"), so that a typed figure is stored whole or, wider in "%-.2f", refused
// with the money's out-of-range text (clientnet::kMoneyOutOfRangeText), never cut.
inline constexpr std::size_t kMoneyFieldChars = sizeof(wire::_OPENING_ADD_BODY::SumofMoney) - 1;

// A field with its "查" button beside it.
QHBoxLayout* WithSelectButton(QWidget* field, int buttonId);
// A right-aligned edit of a number that holds at most `limit` characters, a figure field
// (clientnet/ui/figure_field.h).
QLineEdit* MakeNumberEdit(int id, std::size_t limit);

// The filters of what is typed (number_entry.h): an edit the filter would change is refused
// whole, with the bell of a refused key, so a refused keystroke leaves out its character and
// a pasted "1e5" leaves the field as it was instead of showing "15". Set after the field's
// length limit, which they keep.
void FilterAsQuantity(QLineEdit* edit);
void FilterAsMoney(QLineEdit* edit);
// Runs `left` each time the edit loses the focus, with the text it held when the focus came in.
using LeftFrom = std::function<void(const std::string& onEntry)>;
void OnLeave(QLineEdit* edit, LeftFrom left);
// A quantity, a unit cost and an amount kept in step: each filters what is typed; leaving the
// quantity or the unit cost changed computes the amount; leaving the amount changed rewrites
// it as a money field and computes the unit cost from it (number_entry.h).
void LinkCostFields(QLineEdit* quantity, QLineEdit* unitCost, QLineEdit* amount);

// Replaces `rows` with the ledger's rows (request 50241, "CUR"); false when the request
// failed, `rows` then empty and the failure said over `parent` (once in a refresh round,
// clientnet/refresh_round.h).
// What the title of a list that could not be read says after its own text: an empty list
// would pass for a ledger without rows.
inline constexpr const char* kListUnreadMark = "（没有读到，下次操作时重新读取）";
bool ListRows(QWidget* parent, int ledger, std::vector<_OPENING_ROW>* rows);

// A ledger dialog's opening on what it lists: `fills` in turn (each false when its request
// failed and said so) as one refresh round, so that a server that does not answer costs one
// time-out and one box. At the first failure the dialog ends with kLedgerNotShown
// (ledger_dialogs.h): an empty list would pass for a ledger without rows.
void OpenOnLists(ui::CDialog* dialog, std::initializer_list<std::function<bool()>> fills);

}  // namespace velk::opening
