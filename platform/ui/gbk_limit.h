// Input limits counted in GBK bytes, the unit of every field the text ends up in: a limit
// of 100 holds 100 ASCII characters or 50 Chinese ones. An edit with a limit refuses any
// change (typing, pasting, input method) that would take its text past the limit, and any
// character GBK cannot hold ("👍", "•", "™", "䶮"): it would travel as "?", so the user
// would see one name and the server store another.
#pragma once

#include <QValidator>

#include <cstddef>

class QLineEdit;

namespace velk::ui {

class GbkLengthValidator : public QValidator {
  Q_OBJECT

 public:
  GbkLengthValidator(std::size_t maxBytes, QObject* parent);
  State validate(QString& input, int& pos) const override;
  std::size_t maxBytes() const { return m_maxBytes; }

 private:
  std::size_t m_maxBytes;
};

// Sets a GbkLengthValidator on the edit (replacing any other validator).
void LimitTextGbk(QLineEdit* edit, std::size_t maxBytes);

}  // namespace velk::ui
