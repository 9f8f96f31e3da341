// The pieces the opening-balance dialogs share: the rows list laid out from a column table,
// the one-line list that shows a chosen business relation or member, the drop-down of a
// ledger's sub-accounts, and the numeric fields that filter what is typed and compute when
// they are left.
#pragma once

#include <QObject>

#include <functional>
#include <string>
#include <vector>

#include "clientnet/net_service_para.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "opening/ledger_families.h"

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
// none selected; a failed request leaves the list empty.
QComboBox* MakeSubAccountCombo(int id);
void FillSubAccounts(QComboBox* combo, int ledger);
// The item whose data is the id becomes the selection, searching from the first; none
// when there is no such item.
void SelectSubAccount(QComboBox* combo, int id);
// The selected item's id; 0 when none is selected.
int SelectedSubAccount(const QComboBox* combo);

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
// Runs `left` each time the edit loses the focus.
void OnLeave(QLineEdit* edit, std::function<void()> left);
// A quantity, a unit cost and an amount kept in step: each filters what is typed; leaving the
// quantity or the unit cost computes the amount; leaving the amount rewrites it as a money
// field and computes the unit cost from it.
void LinkCostFields(QLineEdit* quantity, QLineEdit* unitCost, QLineEdit* amount);

// The rows of the ledger (request 50241, "CUR"): none when the request failed.
std::vector<_OPENING_ROW> ListRows(int ledger);

}  // namespace velk::opening
