// The server window's tray icon, where the desktop has a tray: a left click brings the
// window back, the right button opens the menu
//   32771 "显示服务窗口" | 32772 "设置服务器时间" | 1018 "关闭服务".
// The menu is made even without a tray, so that its commands exist in one place.
#include <QAction>
#include <QMenu>
#include <QStyle>
#include <QSystemTrayIcon>

#include "server/window/server_main_dlg.h"

namespace velk::server {
namespace {

void AddCommand(QMenu* menu, int id, const char* text, CServerMainDlg* dlg, void (CServerMainDlg::*handler)()) {
  QAction* action = menu->addAction(QString::fromUtf8(text));
  action->setObjectName(QString::number(id));
  QObject::connect(action, &QAction::triggered, dlg, handler);
}

}  // namespace

void CServerMainDlg::AddTrayIcon() {
  if (m_trayMenu == nullptr) {
    m_trayMenu = new QMenu(this);
    AddCommand(m_trayMenu, ID_SHOW_SERVICE_WINDOW, "显示服务窗口", this, &CServerMainDlg::OnShowServiceWindow);
    m_trayMenu->addSeparator();
    AddCommand(m_trayMenu, ID_SET_SERVER_TIME, "设置服务器时间", this, &CServerMainDlg::OnSetServerTime);
    m_trayMenu->addSeparator();
    AddCommand(m_trayMenu, IDC_STOP_SERVICE, "关闭服务", this, &CServerMainDlg::OnStopService);
  }
  if (m_tray != nullptr || !QSystemTrayIcon::isSystemTrayAvailable()) return;
  m_tray = new QSystemTrayIcon(style()->standardIcon(QStyle::SP_DriveNetIcon), this);
  m_tray->setContextMenu(m_trayMenu);
  connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
    if (r == QSystemTrayIcon::Trigger) OnShowServiceWindow();
  });
  m_tray->show();
}

void CServerMainDlg::RemoveTrayIcon() {
  if (m_tray == nullptr) return;
  m_tray->hide();
  delete m_tray;
  m_tray = nullptr;
}

}  // namespace velk::server
