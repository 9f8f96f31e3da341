// See admin_dialog_parts.h.
#include "server/window/admin_dialog_parts.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/control_id.h"
#include "platform/ui/dialog.h"
#include "platform/ui/gbk_limit.h"
#include "platform/ui/message_box.h"
#include "platform/ui/result_codes.h"

namespace velk::server {

// The labels in these sources are UTF-8 literals, so each one goes through Q to become a QString.
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// toStdString gives the edit's text as UTF-8, the form the operations take.
std::string TextOf(const QLineEdit* edit) { return edit->text().toStdString(); }

// The edit is made without a parent. It belongs to whatever layout or widget it is added to.
QLineEdit* MakePasswordEdit(int id) {
  auto* edit = new QLineEdit;
  ui::SetCtrlId(edit, id);
  edit->setEchoMode(QLineEdit::Password);
  ui::LimitTextGbk(edit, kPasswordLimit);
  return edit;
}

void AddLabelledRow(QGridLayout* grid, const char* label, QWidget* field) {
  // rowCount is used as the next row, so each call appends beneath the rows already in the grid.
  const int row = grid->rowCount();
  grid->addWidget(new QLabel(Q(label)), row, 0);
  grid->addWidget(field, row, 1);
}

void AddOkCancelRow(QBoxLayout* layout, const char* cancelText) {
  auto* row = new QHBoxLayout;
  // The stretch comes first, so both buttons sit at the right-hand end of the row.
  row->addStretch(1);
  auto* ok = new QPushButton(Q("确定"));
  ui::SetCtrlId(ok, ui::IDOK);
  // As the default button, OK is pressed by Return. Cancel has autoDefault off, so it never takes
  // that role when it gets the focus.
  ok->setDefault(true);
  auto* cancel = new QPushButton(Q(cancelText));
  ui::SetCtrlId(cancel, ui::IDCANCEL);
  cancel->setAutoDefault(false);
  row->addWidget(ok);
  row->addWidget(cancel);
  layout->addLayout(row);
}

QWidget* MakeNote(const char* text) {
  auto* note = new QLabel(Q(text));
  note->setWordWrap(true);
  return note;
}

// A refusal is shown with the information icon, not an error icon, and only an OK button.
void ShowOperationError(QWidget* parent, const std::string& message) {
  ui::MessageBox(parent, QString::fromStdString(message), Q(kErrorCaption),
                 ui::MB_OK | ui::MB_ICONINFORMATION);
}

void EndAfterOperation(ui::CDialog* dlg, int result, const std::string& message) {
  // Only a negative result is a refusal. Zero and positive results both end the dialog with IDOK
  // and show nothing.
  if (result < 0) {
    ShowOperationError(dlg, message);
    dlg->EndDialog(ui::IDCANCEL);
    return;
  }
  dlg->EndDialog(ui::IDOK);
}

}  // namespace velk::server
