// The dialog base; see dialog.h for the keyboard and result contract.
#include "platform/ui/dialog.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPushButton>

#include "platform/ui/list_fit.h"
#include "platform/ui/notice_event.h"

namespace velk::ui {

CDialog::CDialog(QWidget* parent) : QDialog(parent) {}

int CDialog::DoModal() {
  m_initDone = false;
  m_ended = false;
  setResult(0);
  RunInitDialog();
  // exec() would wait for ever on a dialog that already ended (it has no loop to leave yet).
  if (m_ended) return result();
  return exec();
}

void CDialog::EndDialog(int code) {
  m_ended = true;
  QDialog::done(code);
}

void CDialog::RunInitDialog() {
  if (m_initDone) return;
  m_initDone = true;
  ConnectIdButtons();
  TurnOffAutoDefault();
  OnInitDialog();
}

void CDialog::ConnectIdButtons() {
  if (auto* ok = GetDlgItem<QAbstractButton>(IDOK)) {
    connect(ok, &QAbstractButton::clicked, this, &CDialog::accept, Qt::UniqueConnection);
  }
  if (auto* cancel = GetDlgItem<QAbstractButton>(IDCANCEL)) {
    connect(cancel, &QAbstractButton::clicked, this, &CDialog::reject, Qt::UniqueConnection);
  }
}

// Run before every showing: QDialog picks its fallback default button from the auto-default
// ones when it becomes visible, after the show event.
void CDialog::TurnOffAutoDefault() {
  for (QPushButton* b : findChildren<QPushButton*>()) {
    if (b->window() == this) b->setAutoDefault(false);
  }
}

void CDialog::accept() { OnOK(); }

void CDialog::reject() { OnCancel(); }

void CDialog::showEvent(QShowEvent* event) {
  RunInitDialog();       // a dialog shown without DoModal (modeless, or in a test) initialises too
  TurnOffAutoDefault();  // buttons added after the first run too
  if (!m_fitted && isWindow()) {
    m_fitted = true;
    FitWindowToLists(this);
  }
  QDialog::showEvent(event);
}

void CDialog::keyPressEvent(QKeyEvent* event) {
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  const int key = event->key();
  if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
    event->accept();
    PressEnter();
    return;
  }
  if (plain && key == Qt::Key_Escape) {
    event->accept();
    OnCancel();
    return;
  }
  QDialog::keyPressEvent(event);
}

QPushButton* CDialog::DefaultButton() const {
  for (QPushButton* b : findChildren<QPushButton*>()) {
    if (b->isDefault() && b->window() == this) return b;
  }
  return nullptr;
}

void CDialog::PressEnter() {
  auto* focused = qobject_cast<QPushButton*>(focusWidget());
  if (focused != nullptr && focused->isEnabled()) {
    focused->click();
    return;
  }
  if (QPushButton* def = DefaultButton()) {
    if (def->isEnabled()) def->click();
    return;
  }
  OnOK();
}

void CDialog::customEvent(QEvent* event) {
  if (const NoticeSet* notices = NoticesOf(event)) {
    OnRefreshNotice(*notices);
    return;
  }
  QDialog::customEvent(event);
}

}  // namespace velk::ui
