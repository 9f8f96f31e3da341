// The rows of a ledger as its opening dialog knows them: what its list shows, whether that was
// read from the server, and a row in its editor that the server may or may not hold. The
// dialogs of the money, goods, fixed-asset and deferred-item ledgers hold one each; taking a
// row back (row_take_back.h) and adding one (row_add.h) go through it.
//
// - Fill lists the ledger (request 50241, "CUR") and shows it; a failure is said. A list that
//   could not be read is never left on screen as if it were the server's: its rows go and its
//   title says it was not read (kListUnreadMark, ledger_dlg_parts.h). The dialog's next "添加"
//   or "退出" reads it again first (ReadFirst), and shows it once the server answers.
// - Look is the look for the outcome of a request whose answer never came: the same list,
//   without a word of its own when it fails, for the caller says the outcome.
// - A row in doubt: taken back or added without an answer, and the look unanswered too, so
//   that it is in the editor and the server may hold it or not (Doubt; the list is unread).
//   "退出" then looks first (MayLeave): the row stored, the dialog may end; not stored, or
//   still unknown, the user is asked (kLeaveRowNotStoredQuestion, kLeaveRowInDoubtQuestion),
//   No keeping the dialog with the row in its editor. "清空" looks and asks the same way
//   (MayClear, with its own words): emptying the editor would drop the one copy of a row the
//   server may not hold, while a row found stored, or one the user chose to drop, is in doubt
//   no longer, so that "退出" asks nothing of figures the editor no longer holds.
//
//   LedgerRows m_rows{this, ledger};
//   m_rows.ShowIn(title, [this](const std::vector<_OPENING_ROW>& rows) { FillRowList(...); });
//   void OnCancel() override { if (m_rows.MayLeave()) EndDialog(ui::IDCANCEL); }
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "clientnet/opening_requests.h"

class QLabel;
class QWidget;

namespace velk::opening {

inline constexpr const char* kLeaveRowInDoubtQuestion =
    "取回或添加编辑区中的这一行初始数据时没有收到应答，现在也无法查询服务器：它可能保存在服务器上，"
    "也可能没有保存。退出后编辑区的内容不再保留。确认是否要退出？";
inline constexpr const char* kLeaveRowNotStoredQuestion =
    "经重新查询：编辑区中的这一行初始数据没有保存在服务器上，退出后将不再保留。确认是否要退出？";
inline constexpr const char* kClearRowInDoubtQuestion =
    "取回或添加编辑区中的这一行初始数据时没有收到应答，现在也无法查询服务器：它可能保存在服务器上，"
    "也可能没有保存。清空后编辑区的内容不再保留。确认是否要清空？";
inline constexpr const char* kClearRowNotStoredQuestion =
    "经重新查询：编辑区中的这一行初始数据没有保存在服务器上，清空后将不再保留。确认是否要清空？";

class LedgerRows {
 public:
  using Show = std::function<void(const std::vector<clientnet::_OPENING_ROW>&)>;

  LedgerRows(QWidget* dialog, int ledger) : m_dialog(dialog), m_ledger(ledger) {}

  // Where the rows are shown: the list's title (marked while the list is unread) and what
  // replaces the list's items.
  void ShowIn(QLabel* title, Show show);

  QWidget* dialog() const { return m_dialog; }
  // The rows as last read (the list's item data indexes them); none while unread.
  const std::vector<clientnet::_OPENING_ROW>& rows() const { return m_rows; }

  // Lists the ledger and shows it; false when it failed (said, the list unread).
  bool Fill();
  // Fills the list when it is unread; false when it still cannot be read (said).
  bool ReadFirst();
  // Lists the ledger without saying a failure; true when the rows came (and are shown).
  bool Look();
  // Whether the rows as last read hold a row of the key's five ids.
  bool Holds(const clientnet::_OPENING_ROW& key) const;
  // The row of the key is in the editor and the server may hold it or not; the list is
  // unread.
  void Doubt(const clientnet::_OPENING_ROW& key);
  // Whether "退出" may end the dialog: looks first while a row is in doubt and asks when the
  // server does not hold it, or when that cannot be found out.
  bool MayLeave();
  // Whether "清空" may empty the editor: asks as MayLeave does, in its own words; once it may,
  // no row is in doubt.
  bool MayClear();

 private:
  // Looks while a row is in doubt, and asks `inDoubt` or `notStored` as the look found.
  bool MayDropTheDoubt(const char* inDoubt, const char* notStored);
  void Shown(std::vector<clientnet::_OPENING_ROW> rows);
  void Unread();

  QWidget* m_dialog;
  int m_ledger;
  QLabel* m_title = nullptr;
  QString m_titleText;
  Show m_show;
  std::vector<clientnet::_OPENING_ROW> m_rows;
  bool m_read = false;
  std::optional<clientnet::_OPENING_ROW> m_doubt;
};

}  // namespace velk::opening
