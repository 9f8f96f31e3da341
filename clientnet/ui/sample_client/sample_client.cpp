// The smallest client program on the shared start-up: it signs in (remembering the server
// and user in velk.ini like every client) and shows a main window titled with the user and
// the financial date. Tests run it for real on a virtual screen against a kestrune process.
#include <QLabel>
#include <QMainWindow>

#include <memory>

#include "clientnet/ui/client_startup.h"

int main(int argc, char** argv) {
  using velk::clientui::ClientSession;
  return velk::clientui::RunClientProgram(
      argc, argv, {.login = {"Velk示例客户端登录", "VelkSample", '5', "0.40"}, .makeMainWindow = [](ClientSession& s) {
                     auto window = std::make_unique<QMainWindow>();
                     window->setWindowTitle(QString::fromStdString(
                         "Velk示例客户端 - " + velk::clientnet::ParaText(s.para.UserName) + " " + s.finDate));
                     window->setCentralWidget(new QLabel(QString::fromStdString("当前财务日期：" + s.finDate)));
                     window->resize(480, 200);
                     return window;
                   }});
}
