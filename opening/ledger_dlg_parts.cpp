// Shared pieces of the opening dialogs; see ledger_dlg_parts.h.
#include "opening/ledger_dlg_parts.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QValidator>

#include <optional>

#include "clientnet/account_requests.h"
#include "clientnet/opening_requests.h"
#include "clientnet/refresh_round.h"
#include "clientnet/ui/figure_field.h"
#include "clientnet/ui/net_result_box.h"
#include "clientnet/ui/program_context.h"
#include "opening/ledger_dialogs.h"
#include "opening/number_entry.h"
#include "platform/ui/control_id.h"
#include "platform/ui/dialog_builders.h"

namespace velk::opening {

namespace {

// Calls a function with the text the watched edit held when the focus came in, each time
// the edit loses the focus. The focus back from the edit's own context menu is no new entry.
class LeaveWatcher : public QObject {
 public:
  // Parented to the edit, so it is destroyed with it; the filter sees the edit's events before the
  // edit does.
  LeaveWatcher(QLineEdit* edit, LeftFrom left) : QObject(edit), m_edit(edit), m_left(std::move(left)) {
    edit->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    // A focus coming back from a popup keeps the text recorded at the earlier entry, so closing
    // the context menu does not count as a fresh start.
    if (event->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
      m_onEntry = ui::TextOf(m_edit);
    // Every focus-out calls back with the recorded text, letting the callback compare it with the
    // current text.
    if (event->type() == QEvent::FocusOut) m_left(m_onEntry);
    // Returning false leaves the focus events to the edit's own handling.
    return false;
  }

 private:
  QLineEdit* m_edit;  // the parent
  LeftFrom m_left;
  std::string m_onEntry;
};

// Takes an edit (a keystroke, a paste) only when the field's filter would keep it whole and
// the field's own limit (the validator it had) takes it too. A refused edit leaves the text
// as it was, and the field rings (figure_field.h): a filter that removed what it could not
// keep turned a pasted "1e5" into "15", a figure nobody typed.
class FilterValidator : public QValidator {
 public:
  // The edit's existing validator is captured before setValidator replaces it, so the length limit
  // must already be set; it stays a child of the edit and so remains alive.
  FilterValidator(QLineEdit* edit, std::string (*filter)(std::string_view))
      : QValidator(edit), m_filter(filter), m_limit(edit->validator()) {}

  State validate(QString& input, int& pos) const override {
    // The length limit is asked first, so an over-long edit is refused even when the filter would
    // keep it.
    if (m_limit != nullptr && m_limit->validate(input, pos) == Invalid) return Invalid;
    const std::string text = input.toStdString();
    // Only text the filter returns unchanged is Acceptable, never Intermediate; if a filter would
    // turn "1e5" into "15", the edit is Invalid and the old text stays.
    return m_filter(text) == text ? Acceptable : Invalid;
  }

 private:
  std::string (*m_filter)(std::string_view);
  const QValidator* m_limit;  // owned by the edit
};

void FilterWith(QLineEdit* edit, std::string (*filter)(std::string_view)) {
  edit->setValidator(new FilterValidator(edit, filter));
}

}  // namespace

CListCtrlEx* MakeRowList(int id, const std::vector<LedgerColumn>& columns) {
  auto* list = new CListCtrlEx;
  ui::SetCtrlId(list, id);
  list->setShowGrid(true);
  list->SetRowHeight(kRowListHeight);
  // Columns are inserted one at a time, each as a span of one.
  for (const LedgerColumn& c : columns) list->InsertColumns({&c.column, 1});
  return list;
}

void FillRowList(CListCtrlEx* list, const std::vector<LedgerColumn>& columns, const std::vector<_OPENING_ROW>& rows) {
  list->DeleteAllItems();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // columns[0] gives the first cell, so the column table must not be empty.
    const int item = list->InsertItem(static_cast<int>(r), QString::fromStdString(CellText(columns[0].field, rows[r])));
    for (std::size_t c = 1; c < columns.size(); ++c)
      list->SetItemText(item, static_cast<int>(c), QString::fromStdString(CellText(columns[c].field, rows[r])));
    // Each item's data is the row's index r, which ListedRow maps back.
    list->SetItemData(item, static_cast<qint64>(r));
  }
}

const _OPENING_ROW* ListedRow(const CListCtrlEx* list, const std::vector<_OPENING_ROW>& rows, int item) {
  // Two bounds checks: the item must exist in the list, and its stored index must fall inside the
  // given rows, so a list drawn from an older vector yields nullptr instead of reading past the
  // end.
  if (item < 0 || item >= list->GetItemCount()) return nullptr;
  const qint64 index = list->GetItemData(item);
  if (index < 0 || index >= static_cast<qint64>(rows.size())) return nullptr;
  return &rows[static_cast<std::size_t>(index)];
}

CListCtrlEx* MakeChosenLine(int id) {
  auto* line = new CListCtrlEx;
  ui::SetCtrlId(line, id);
  line->horizontalHeader()->hide();
  line->horizontalHeader()->setStretchLastSection(true);
  line->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  line->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  line->InsertColumn(0, QString());
  line->SetRowHeight(kChosenLineHeight);
  // One row plus the frame on both sides, e.g. 18 + 2 × frameWidth, keeps the single item fully
  // shown.
  line->setFixedHeight(kChosenLineHeight + 2 * line->frameWidth());
  return line;
}

void ShowChosen(CListCtrlEx* line, const std::string& name) {
  line->DeleteAllItems();
  line->InsertItem(0, QString::fromStdString(name));
}

QComboBox* MakeSubAccountCombo(int id) {
  auto* combo = new QComboBox;
  ui::SetCtrlId(combo, id);
  combo->setMinimumContentsLength(16);
  return combo;
}

bool FillSubAccounts(QWidget* parent, QComboBox* combo, int ledger) {
  std::vector<clientnet::_SUBACCOUNT_ITEM> accounts;
  // The request comes before the clear, and the combo is refilled with whatever accounts holds
  // whether or not the request failed.
  const clientnet::_NET_RESULT r = clientnet::RequestSubAccList(NetPara(), "CUR", ledger, &accounts);
  combo->clear();
  for (const auto& a : accounts) combo->addItem(QString::fromStdString(a.AccountName), a.AccountId);
  // No item is selected, so the user must choose one; until then SelectedSubAccount gives 0.
  combo->setCurrentIndex(-1);
  return !clientui::ShowIfFailed(parent, r);
}

// findData gives -1 when no item has that id, which clears the selection.
void SelectSubAccount(QComboBox* combo, int id) { combo->setCurrentIndex(combo->findData(id)); }

int SelectedSubAccount(const QComboBox* combo) { return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt(); }

QHBoxLayout* WithSelectButton(QWidget* field, int buttonId) {
  auto* row = new QHBoxLayout;
  row->addWidget(field, 1);
  ui::AddButton(row, buttonId, QStringLiteral("查"));
  return row;
}

QLineEdit* MakeNumberEdit(int id, std::size_t limit) {
  QLineEdit* edit = ui::MakeEdit(id, limit);
  edit->setAlignment(Qt::AlignRight);
  // The limit given here is the one FilterValidator later keeps as m_limit.
  clientui::MakeFigureField(edit);
  return edit;
}

void FilterAsQuantity(QLineEdit* edit) { FilterWith(edit, &FilterQuantityText); }
void FilterAsMoney(QLineEdit* edit) { FilterWith(edit, &FilterMoneyText); }

// The watcher is owned by the edit; nothing else keeps a pointer to it.
void OnLeave(QLineEdit* edit, LeftFrom left) { new LeaveWatcher(edit, std::move(left)); }

void LinkCostFields(QLineEdit* quantity, QLineEdit* unitCost, QLineEdit* amount) {
  FilterAsQuantity(quantity);
  FilterAsMoney(unitCost);
  FilterAsMoney(amount);
  // A nullopt result leaves the field's text untouched.
  const auto show = [](QLineEdit* field, const std::optional<std::string>& computed) {
    if (computed) field->setText(QString::fromStdString(*computed));
  };
  // The lambdas capture the three edit pointers by value and read the other fields at the moment
  // of leaving.
  OnLeave(quantity, [=](const std::string& onEntry) {
    show(amount, AmountOnLeavingQuantity({onEntry, ui::TextOf(quantity)}, ui::TextOf(unitCost)));
  });
  OnLeave(unitCost, [=](const std::string& onEntry) {
    show(amount, AmountOnLeavingUnitCost({onEntry, ui::TextOf(unitCost)}, ui::TextOf(quantity)));
  });
  OnLeave(amount, [=](const std::string& onEntry) {
    // The typed text is read once before the amount is rewritten, so the unit cost is computed
    // from what was typed, not from the rewritten text.
    const std::string typed = ui::TextOf(amount);
    show(amount, AmountOnLeavingAmount({onEntry, typed}));
    show(unitCost, UnitCostOnLeavingAmount({onEntry, typed}, ui::TextOf(quantity)));
  });
}

bool ListRows(QWidget* parent, int ledger, std::vector<_OPENING_ROW>* rows) {
  // rows is emptied first and again on a negative status, so a failed read never leaves partial or
  // stale rows.
  rows->clear();
  const clientnet::_NET_RESULT r = clientnet::RequestOpeningList(NetPara(), "CUR", ledger, rows);
  if (r.status < 0) rows->clear();
  return !clientui::ShowIfFailed(parent, r);
}

void OpenOnLists(ui::CDialog* dialog, std::initializer_list<std::function<bool()>> fills) {
  // The round lives across all fills, grouping their failures.
  clientnet::RefreshRound round;
  for (const std::function<bool()>& fill : fills) {
    // Stops at the first failing fill; later fills are not run, and EndDialog is called with
    // kLedgerNotShown.
    if (fill()) continue;
    dialog->EndDialog(kLedgerNotShown);
    return;
  }
}

}  // namespace velk::opening
