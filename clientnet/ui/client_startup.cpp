// The shared start-up of the client programs; see client_startup.h.
#include "clientnet/ui/client_startup.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFontDatabase>
#include <QPointer>
#include <QWidget>

#include <utility>

#include "clientnet/refresh_round.h"
#include "clientnet/ui/echoscope_thread.h"
#include "clientnet/ui/login_dlg.h"
#include "clientnet/ui/program_context.h"
#include "platform/ui/chinese_texts.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/notice_event.h"
#include "wire/notices.h"

namespace velk::clientui {
namespace {

// Runs until the window has been closed (hidden without being minimised).
class UntilClosed : public QObject {
 public:
  explicit UntilClosed(QWidget* window) : m_window(window) { window->installEventFilter(this); }
  void Run() {
    if (m_window && m_window->isVisible()) m_loop.exec();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == m_window && event->type() == QEvent::Hide && !m_window->isMinimized()) m_loop.quit();
    return false;
  }

 private:
  QPointer<QWidget> m_window;
  QEventLoop m_loop;
};

int RunMainWindow(QWidget* window) {
  if (auto* dialog = dynamic_cast<ui::CDialog*>(window)) {
    dialog->DoModal();
    return 0;
  }
  UntilClosed until(window);
  window->show();
  until.Run();
  return 0;
}

}  // namespace

void UseChineseFont() {
  static const char* const kFamilies[] = {"Noto Sans CJK SC",  "Noto Sans SC",      "WenQuanYi Micro Hei",
                                          "WenQuanYi Zen Hei", "Noto Serif CJK SC", "AR PL UMing CN"};
  const QStringList installed = QFontDatabase::families();
  for (const char* family : kFamilies) {
    if (installed.contains(QString::fromUtf8(family))) {
      QFont font = QApplication::font();
      font.setFamily(QString::fromUtf8(family));
      QApplication::setFont(font);
      return;
    }
  }
}

namespace {

thread_local SessionNotices* t_notices = nullptr;

}  // namespace

SessionNotices::SessionNotices(ClientSession& session, const ClientProgram& program)
    : m_renewal(session, program.onSessionRenewed), m_previous(t_notices) {
  ui::SetNoticeDelivery([this](ui::NoticeSet notices) { Deliver(std::move(notices)); });
  t_notices = this;
}

SessionNotices::~SessionNotices() {
  t_notices = m_previous;
  ui::SetNoticeDelivery({});
}

SessionNotices* SessionNotices::OfThread() { return t_notices; }

void OweReadOnceAnswered() {
  if (SessionNotices* notices = SessionNotices::OfThread()) notices->Owe(kNoticeServerAnswers);
}

bool ServerNotAnswering() {
  const SessionNotices* notices = SessionNotices::OfThread();
  return notices != nullptr && notices->NotAnswering();
}

void SessionNotices::Deliver(ui::NoticeSet notices) {
  // The box waits for the user, and the server has just not answered: the refresh waits for
  // the server (Answered), not for the box.
  if (m_notAnswering && ui::MessageBoxOpen()) {
    m_owed.Add(notices);
    return;
  }
  // One refresh of its own, the renewal included: a round open now waits in an event loop
  // (its failure's box) and is over for these notices.
  clientnet::RefreshRound round(clientnet::RefreshRound::kOwn);
  // The session first: a window that acted on 998 with the old timestamp would be refused.
  if (notices.HasAny({wire::NOTICE_SESSION, kNoticeRegisteredAgain})) {
    // Notices of the time without a registration are lost, and a server restarted on a new
    // day has sent its 998 to nobody: renew and refresh everything as on 998.
    m_renewal.Renew();
  }
  notices.Replace(kNoticeRegisteredAgain, wire::NOTICE_SESSION);
  notices.Replace(kNoticeSessionRenewed, wire::NOTICE_SESSION);  // renewed already, before a request
  ui::SendNoticesToWindows(notices);
  if (!round.held() && !round.outage()) return;
  // Owed as the windows heard them: the session is renewed by now, or its renewal is owed itself.
  ui::NoticeSet owed = notices;
  owed.Replace(wire::NOTICE_SESSION, kNoticeSessionRenewed);
  m_owed.Add(owed);
  if (round.held()) {
    ui::AfterMessageBoxes([self = std::weak_ptr(m_self)] {
      if (const auto notices = self.lock()) (*notices)->PostOwed();
    });
  } else if (round.shown()) {
    m_owed.Add(ui::TakeWaitingNotices());  // came while the user read that the server did not answer
  }
}

void SessionNotices::Answered() {
  m_notAnswering = false;
  PostOwed();
}

void SessionNotices::PostOwed() {
  const ui::NoticeSet owed = std::exchange(m_owed, {});
  for (int code : owed.Codes()) ui::PostNotice(code);
}

namespace {

// Everything after the sign-in: the program's context, its main window with the
// notification thread.
int RunMainPart(const ClientProgram& program, ClientSession& session) {
  ProgramContext context(session, program.settingsFile, program.login.ProgramTag);
  if (program.beforeMainWindow) program.beforeMainWindow(session);
  std::unique_ptr<QWidget> window = program.makeMainWindow ? program.makeMainWindow(session) : nullptr;
  if (!window) return 1;
  SessionNotices notices(session, program);
  CEchoscopeThread thread(session.para.ServerAddress, session.para.NotifyPort, session.para.TimeOut * 1000);
  thread.CreateThread();
  const int code = RunMainWindow(window.get());
  thread.Stop();
  window.reset();
  return code;
}

void PrepareApplication(const ClientProgram& program) {
  // The login is the program's only window for a moment: closing it must not end the
  // application (Qt would leave every event loop, the main window's too).
  QApplication::setQuitOnLastWindowClosed(false);
  // The program's title for boxes captioned with it (the spreadsheet export's). As the
  // application name, not the display name: a desktop appends a display name to the title
  // of every window, and the windows keep the captions they are given.
  if (!program.login.ProgramTag.empty())
    QApplication::setApplicationName(QString::fromStdString(program.login.ProgramTag));
  UseChineseFont();
  ui::UseChineseTexts();
}

}  // namespace

int RunClient(const ClientProgram& program) {
  PrepareApplication(program);
  ClientSession session;
  {
    CLoginDlg login(nullptr, program.login, &session.para, &session.sysDate, &session.finDate, program.settingsFile);
    if (login.DoModal() != ui::IDOK) return 0;
  }
  return RunMainPart(program, session);
}

int RunSignedInClient(const ClientProgram& program, ClientSession session) {
  PrepareApplication(program);
  return RunMainPart(program, session);
}

int RunSignedInClientProgram(int argc, char** argv, const ClientProgram& program, ClientSession session) {
  if (QApplication::instance() != nullptr) return RunSignedInClient(program, std::move(session));
  QApplication app(argc, argv);
  return RunSignedInClient(program, std::move(session));
}

int RunClientProgram(int argc, char** argv, const ClientProgram& program) {
  if (QApplication::instance() != nullptr) return RunClient(program);
  QApplication app(argc, argv);
  return RunClient(program);
}

}  // namespace velk::clientui
