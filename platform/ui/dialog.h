// The base of every dialog of the system, the QDialog form of the dialogs the screens are
// written for:
// - DoModal runs OnInitDialog, then the modal loop, and returns the code given to EndDialog
//   (IDOK, IDCANCEL or a dialog's own code). OnInitDialog runs once per run, before the
//   dialog becomes visible; a dialog that ends itself there returns at once.
// - The buttons with the ids IDOK (1) and IDCANCEL (2) call OnOK and OnCancel; by default
//   those end the dialog with IDOK and IDCANCEL.
// - Enter presses the focused push button, else the explicit default button (setDefault);
//   with none it calls OnOK. No button is ever auto-default: Qt would otherwise make the
//   first button of the focus chain, or the last one clicked, the Enter button, so that
//   Enter in an edit could press "清空内容" or "退出". Escape and the window's close box call
//   OnCancel. A dialog that wants neither overrides OnOK/OnCancel (or keyPressEvent).
// - Notice events (notice_event.h) reach OnRefreshNotice, once for the notices that came together.
// - GetDlgItem<T>(id) finds a control by its resource id (control_id.h).
// - At its first showing the dialog widens until its lists' columns fit, within the screen
//   (list_fit.h).
#pragma once

#include <QDialog>

#include "platform/ui/control_id.h"
#include "platform/ui/notice_set.h"
#include "platform/ui/result_codes.h"

class QPushButton;

namespace velk::ui {

class CDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CDialog(QWidget* parent = nullptr);

  int DoModal();
  void EndDialog(int code);

  template <class T = QWidget>
  T* GetDlgItem(int id) const {
    return FindCtrl<T>(this, id);
  }

 protected:
  // Fills the controls for this run; the return value (focus handling) is kept for the
  // dialogs' own use and otherwise ignored.
  virtual bool OnInitDialog() { return true; }
  virtual void OnOK() { EndDialog(IDOK); }
  virtual void OnCancel() { EndDialog(IDCANCEL); }
  virtual void OnRefreshNotice(const NoticeSet& /*notices*/) {}

  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void customEvent(QEvent* event) override;

 public slots:
  void accept() override;  // routed to OnOK
  void reject() override;  // Escape and the close box: routed to OnCancel

 private:
  void RunInitDialog();
  void ConnectIdButtons();
  void TurnOffAutoDefault();
  void PressEnter();
  QPushButton* DefaultButton() const;

  bool m_initDone = false;
  bool m_ended = false;
  bool m_fitted = false;  // sized to its lists at its first showing (list_fit.h)
};

}  // namespace velk::ui
