// A bill that may already be on the server while an editor holds its rows, and what the
// editor says of it. Two lost answers leave it so: the editor's own save (the bill may be
// stored), and a take-back whose check could not list the bills either (the bill may never
// have left the server). Either way a save sent blindly may leave two bills where the user
// meant one, so the editor offers a look at the bill list instead of saving, and the editor
// back from that look asks before its first save (bill_editor_dlg.h, bill_editor_factory.h).
#pragma once

namespace velk::bills {

enum class DoubtedBill {
  kSaved,         // the editor's save may have stored it
  kNotTakenBack,  // the take-back may have left it in the list
};

// What the look at the list left of the doubt, for the editor that opens again.
enum class DoubtAfterLook {
  kNone,        // no bill in doubt
  kListShown,   // the refilled list was shown: the first save asks before it goes
  kListFailed,  // the list could not be refilled: the save is still in doubt
  kFoundSaved,  // the refilled list holds the bill (a red-ink bill of its rows): it is stored
};

struct DoubtTexts {
  const char* inDoubt;       // a save while in doubt: said before the offer of the list
  const char* backToEditor;  // shown over the refilled list
  const char* saveAgain;     // asked by the first save of the editor back from the look
  const char* exit;          // asked by "退出" and the close box while the doubt lasts
};

const DoubtTexts& DoubtTextsOf(DoubtedBill bill);

}  // namespace velk::bills
