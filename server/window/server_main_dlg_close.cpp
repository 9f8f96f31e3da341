// Closing the server window. Every way of closing (close box, Escape, a stop signal, the
// process watch) comes here; the server is stopped before the window ends, by the server's
// own orderly stop (server/core/server_runtime.h: listener, running work within the grace,
// notification clients, database), then the tray icon goes.
// A close that arrives while one of the window's dialogs or operations runs (it can, from a
// signal or the process watch) ends the open dialogs and waits until they have returned:
// they still use the database.
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include "server/window/server_main_dlg.h"

namespace velk::server {
namespace {

constexpr int kCloseRetryMs = 100;

}  // namespace

void CServerMainDlg::RequestClose() {
  QMetaObject::invokeMethod(
      this, [this] { Close(); }, Qt::QueuedConnection);
}

void CServerMainDlg::OnCancel() { Close(); }

void CServerMainDlg::Close() {
  if (m_closed) return;
  if (m_modalDepth == 0) {
    FinishClose();
    return;
  }
  if (m_closeTimer == nullptr) {
    m_closeTimer = new QTimer(this);
    connect(m_closeTimer, &QTimer::timeout, this, [this] {
      if (m_modalDepth > 0) {
        EndOpenDialogs();  // also boxes that came up since
        return;
      }
      m_closeTimer->stop();
      FinishClose();
    });
    m_closeTimer->start(kCloseRetryMs);
  }
  EndOpenDialogs();
}

void CServerMainDlg::FinishClose() {
  CloseServer();
  EndDialog(0);
}

void CServerMainDlg::EndOpenDialogs() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(w);
    if (dialog != nullptr && dialog != this && dialog->isVisible()) dialog->reject();
  }
}

void CServerMainDlg::CloseServer() {
  if (m_closed) return;
  m_closed = true;
  for (QTimer* t : {m_statusTimer, m_watchTimer})
    if (t != nullptr) t->stop();
  if (m_server) m_server->Stop();
  m_pDBAccess = nullptr;
  m_server.reset();
  RemoveTrayIcon();
}

}  // namespace velk::server
