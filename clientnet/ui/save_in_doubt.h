// A dialog's save whose answer never came: the server may have stored it, and sending it
// again blindly would store it twice. The dialog then says so, with the lost answer's text
// and the question of the check it offers (the bill list, the last voucher), Yes or No under
// "提示"; Yes runs the check. Until the user has seen that check the save stays in doubt: a
// later save is not sent, the question comes again instead (kSaveInDoubtText).
//
//   CSaveInDoubt m_doubt{kCheckListQuestion, [this] { EndDialog(IDCHECKLIST); }};
//   void OnSave() {
//     if (!m_doubt.MaySend(this)) return;
//     const clientnet::_NET_RESULT r = clientnet::RequestBillMake(NetPara(), &m_rows);
//     if (m_doubt.Lost(this, r)) return;   // rows kept
//     if (clientui::ShowIfFailed(this, r)) return;
//     ...
#pragma once

#include <functional>

#include "clientnet/net_result.h"

class QString;
class QWidget;

namespace velk::clientui {

inline constexpr const char* kSaveInDoubtText = "上次保存没有收到应答，数据可能已经保存，请先查看再决定是否重新保存。";

class CSaveInDoubt {
 public:
  // question: the check offered, a Yes/No question; check: shows it (it may end the dialog).
  CSaveInDoubt(const char* question, std::function<void()> check);

  // Whether the next save may be sent: true unless the last one is in doubt, in which case
  // the question is asked again (Yes runs the check).
  bool MaySend(QWidget* parent);
  // After a save's answer: false when the answer came (the dialog goes on as usual). When it
  // was lost, the save is in doubt, the result's text and the question are asked (Yes runs the
  // check), and the dialog keeps what it would have sent: true.
  bool Lost(QWidget* parent, const clientnet::_NET_RESULT& result);
  // Whether a save is in doubt now (the question's Yes ends the doubt before its check runs).
  bool InDoubt() const { return m_inDoubt; }
  // The user looked by another way (the dialog's own command for the same check).
  void Seen() { m_inDoubt = false; }
  // A dialog opened again on the data of one whose save is in doubt, and whose check the user
  // could not see, carries the doubt on. `text` says what is in doubt when it is not a save of
  // the dialog's own (a bill taken back without an answer may still be stored); it is asked
  // until a save of its own is in doubt instead.
  void CarryOn(const char* text = kSaveInDoubtText) {
    m_inDoubt = true;
    m_text = text;
  }

 private:
  void Ask(QWidget* parent, const QString& text);

  const char* m_question;
  std::function<void()> m_check;
  bool m_inDoubt = false;
  const char* m_text = kSaveInDoubtText;  // what MaySend says is in doubt
};

}  // namespace velk::clientui
