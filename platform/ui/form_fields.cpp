// Builders for dialogs laid out in code; see form_fields.h.
#include "platform/ui/form_fields.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/control_id.h"
#include "platform/ui/gbk_limit.h"

namespace velk::ui {

// The edit gets its id, then a GBK validator only when maxGbkBytes is above 0, then password echo
// if asked; addRow puts it in the form's ownership.
QLineEdit* AddTextField(QFormLayout* form, const QString& label, int id, std::size_t maxGbkBytes,
                        bool password) {
  auto* edit = new QLineEdit;
  SetCtrlId(edit, id);
  if (maxGbkBytes > 0) LimitTextGbk(edit, maxGbkBytes);
  if (password) edit->setEchoMode(QLineEdit::Password);
  form->addRow(label, edit);
  return edit;
}

// Buttons made here keep Qt's auto-default setting. An empty list still adds a row holding only
// the stretch, and returns nullptr.
QPushButton* AddButtonRow(QBoxLayout* layout, std::initializer_list<ButtonDef> buttons) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  QPushButton* last = nullptr;
  for (const ButtonDef& def : buttons) {
    last = new QPushButton(def.text);
    SetCtrlId(last, def.id);
    last->setDefault(def.isDefault);
    row->addWidget(last);
  }
  layout->addLayout(row);
  return last;
}

}  // namespace velk::ui
