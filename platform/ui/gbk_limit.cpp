// GBK byte limits for edits; see gbk_limit.h.
#include "platform/ui/gbk_limit.h"

#include <QLineEdit>

#include "platform/text/gbk.h"

namespace velk::ui {

GbkLengthValidator::GbkLengthValidator(std::size_t maxBytes, QObject* parent)
    : QValidator(parent), m_maxBytes(maxBytes) {}

// The whole text is checked on each change and the answer is never Intermediate, so QLineEdit
// drops any change that fails. With limit 4, "ab中" (4 bytes) passes and "ab中c" is refused.
QValidator::State GbkLengthValidator::validate(QString& input, int& /*pos*/) const {
  const std::string utf8 = input.toStdString();
  return text::FitsGbk(utf8) && text::GbkSize(utf8) <= m_maxBytes ? Acceptable : Invalid;
}

// The edit is the validator's parent, so the validator is deleted with the edit.
void LimitTextGbk(QLineEdit* edit, std::size_t maxBytes) { edit->setValidator(new GbkLengthValidator(maxBytes, edit)); }

}  // namespace velk::ui
