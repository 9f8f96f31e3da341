// See bill_in_doubt.h.
#include "bills/editors/bill_in_doubt.h"

#include "bills/editors/bill_editor_kinds.h"
#include "clientnet/ui/save_in_doubt.h"

namespace velk::bills {

// Both sets are function-local statics, so the returned reference stays valid. Any value other
// than kSaved gets the take-back texts.
const DoubtTexts& DoubtTextsOf(DoubtedBill bill) {
  static constexpr DoubtTexts kSaved{clientui::kSaveInDoubtText, kBackToEditorText, kSaveAgainQuestion,
                                     kExitAfterLostSaveQuestion};
  static constexpr DoubtTexts kNotTakenBack{kTakeBackInDoubtText, kBackToEditorAfterTakeBackText,
                                            kSaveAfterTakeBackQuestion, kExitAfterTakeBackQuestion};
  return bill == DoubtedBill::kSaved ? kSaved : kNotTakenBack;
}

}  // namespace velk::bills
