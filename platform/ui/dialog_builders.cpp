// The dialog builders; see dialog_builders.h.
#include "platform/ui/dialog_builders.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/gbk_limit.h"
#include "platform/ui/result_codes.h"

namespace velk::ui {

// The id is set before any limit. With maxGbkBytes 0 no validator is set, so the edit then takes
// text of any length and any character.
QLineEdit* MakeEdit(int id, std::size_t maxGbkBytes) {
  auto* edit = WithId(new QLineEdit, id);
  if (maxGbkBytes > 0) LimitTextGbk(edit, maxGbkBytes);
  return edit;
}

// Built on MakeEdit, so it carries the same id and byte limit; only the echo mode differs.
QLineEdit* MakePasswordEdit(int id, std::size_t maxGbkBytes) {
  QLineEdit* edit = MakeEdit(id, maxGbkBytes);
  edit->setEchoMode(QLineEdit::Password);
  return edit;
}

// No limit is passed, so no validator is set; the user cannot type into it anyway.
QLineEdit* MakeReadOnlyEdit(int id) {
  QLineEdit* edit = MakeEdit(id);
  edit->setReadOnly(true);
  return edit;
}

// The form goes after whatever the layout already holds, and the layout takes ownership of it.
QFormLayout* AddForm(QBoxLayout* layout) {
  auto* form = new QFormLayout;
  layout->addLayout(form);
  return form;
}

void AddFieldRow(QFormLayout* form, const QString& label, QWidget* field) { form->addRow(label, field); }

QLineEdit* AddTextField(QFormLayout* form, const QString& label, int id, std::size_t maxGbkBytes) {
  return AddField(form, label, MakeEdit(id, maxGbkBytes));
}

QLineEdit* AddPasswordField(QFormLayout* form, const QString& label, int id, std::size_t maxGbkBytes) {
  return AddField(form, label, MakePasswordEdit(id, maxGbkBytes));
}

QPushButton* MakeButton(int id, const QString& text) {
  auto* button = WithId(new QPushButton(text), id);
  // Qt makes a dialog's push buttons auto-default, so the focused one would take Enter; with that
  // turned off, Enter goes to the button marked default.
  button->setAutoDefault(false);
  return button;
}

QPushButton* AddButton(QBoxLayout* row, int id, const QString& text) {
  QPushButton* button = MakeButton(id, text);
  row->addWidget(button);
  return button;
}

// The leading stretch pushes the buttons right: {{IDC_CLEAR,..},{IDOK,..,true},{IDCANCEL,..}}
// gives space, Clear, OK (default), Cancel.
QHBoxLayout* AddButtonRow(QBoxLayout* layout, std::initializer_list<ButtonDef> buttons) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (const ButtonDef& def : buttons) AddButton(row, def.id, def.text)->setDefault(def.isDefault);
  layout->addLayout(row);
  return row;
}

QHBoxLayout* AddOkCancelRow(QBoxLayout* layout, const QString& okText, const QString& cancelText) {
  return AddButtonRow(layout, {{IDOK, okText, true}, {IDCANCEL, cancelText}});
}

QLabel* MakeNote(const QString& text) {
  auto* note = new QLabel(text);
  note->setWordWrap(true);
  return note;
}

// QString::toStdString converts to UTF-8.
std::string TextOf(const QLineEdit* edit) { return edit->text().toStdString(); }

}  // namespace velk::ui
