// The pieces every dialog laid out in code is made of, built one way for the server's and
// the clients' dialogs alike:
// - fields with their resource id (objectName, control_id.h): edits limited in GBK bytes,
//   password and read-only edits, and WithId for any other control;
// - labelled rows: "label  field" as the next row of a QFormLayout;
// - push buttons with their id, never auto-default (CDialog's Enter rule: the explicit
//   default button, else OnOK), alone or as a right-aligned row whose default is marked;
// - notes: explanatory text that wraps.
//
//   auto* layout = new QVBoxLayout(this);
//   auto* form = ui::AddForm(layout);
//   m_name = ui::AddTextField(form, "名称：", IDC_NAME, 50);
//   m_kind = ui::AddField(form, "类别：", ui::WithId(new QComboBox, IDC_KIND));
//   layout->addWidget(ui::MakeNote("..."));
//   ui::AddButtonRow(layout, {{IDC_CLEAR, "清空内容"}, {ui::IDOK, "确定", true}, {ui::IDCANCEL, "取消"}});
//
// Texts are UTF-8 (a const char* literal converts as UTF-8).
#pragma once

#include <QString>

#include <cstddef>
#include <initializer_list>
#include <string>

#include "platform/ui/control_id.h"

class QBoxLayout;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace velk::ui {

// Gives the control its resource id and hands it back, for use inside an expression.
template <class W>
W* WithId(W* control, int id) {
  SetCtrlId(control, id);
  return control;
}

// An edit whose text is held to maxGbkBytes GBK bytes (0: no limit) and to characters GBK
// can hold (gbk_limit.h).
QLineEdit* MakeEdit(int id, std::size_t maxGbkBytes = 0);
// The same with the text hidden.
QLineEdit* MakePasswordEdit(int id, std::size_t maxGbkBytes);
// An edit that only shows a value.
QLineEdit* MakeReadOnlyEdit(int id);

// A form (label column and field column) appended to the layout.
QFormLayout* AddForm(QBoxLayout* layout);
// Appends "label  field" as the next row of the form and returns the field.
void AddFieldRow(QFormLayout* form, const QString& label, QWidget* field);
template <class W>
W* AddField(QFormLayout* form, const QString& label, W* field) {
  AddFieldRow(form, label, field);
  return field;
}
QLineEdit* AddTextField(QFormLayout* form, const QString& label, int id, std::size_t maxGbkBytes);
QLineEdit* AddPasswordField(QFormLayout* form, const QString& label, int id, std::size_t maxGbkBytes);

// A push button with its id; never auto-default.
QPushButton* MakeButton(int id, const QString& text);
// The same, appended to a row.
QPushButton* AddButton(QBoxLayout* row, int id, const QString& text);

struct ButtonDef {
  int id;
  QString text;
  bool isDefault = false;  // the Enter button; at most one per dialog
};
// Appends a row of buttons, right-aligned in the order given; returns the row.
QHBoxLayout* AddButtonRow(QBoxLayout* layout, std::initializer_list<ButtonDef> buttons);
// The usual pair: OK (id IDOK, the default) and Cancel (id IDCANCEL).
QHBoxLayout* AddOkCancelRow(QBoxLayout* layout, const QString& okText = QStringLiteral("确定"),
                            const QString& cancelText = QStringLiteral("取消"));

// An explanatory text that wraps to the dialog's width.
QLabel* MakeNote(const QString& text);

// The edit's text as the program's UTF-8.
std::string TextOf(const QLineEdit* edit);

}  // namespace velk::ui
