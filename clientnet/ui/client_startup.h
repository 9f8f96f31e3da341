// The start-up every client program shares, so that each program's main is a few lines:
//
//   int main(int argc, char** argv) {
//     return velk::clientui::RunClientProgram(argc, argv, {
//         .login = {"Quorvel平台登录", "Quorvel", '5', "0.40"},
//         .makeMainWindow = [](ClientSession& s) { return std::make_unique<CMainFrame>(s); }});
//   }
//
// In order: the application object (made here when there is none), a font that holds
// Chinese for every window and Chinese for the texts Qt draws itself (platform/ui/
// chinese_texts.h), the login dialog (anything but IDOK ends the program at once,
// silently, with exit code 0 and no window), the program's context (program_context.h:
// the session, the settings file and the program's section, installed until the program
// ends), the program's main window, the notification thread on the session's notification
// port (its notices reach every window, platform/ui/notice_event.h), then the main window
// runs: a CDialog (property sheet, main dialog) with DoModal, any other widget until it is
// closed. At exit the notification thread is stopped and waited for before the session
// goes away.
//
// Notices (SessionNotices): on 998 (the server's day changed, or a financial day was
// advanced) the session is renewed with request 91001 before any window hears of the
// notice, so that no window queries with the old day's timestamp; on success the program's
// onSessionRenewed runs. When the notification thread registers again (a restarted server,
// a broken or silent channel, a registration the server replaced) the notices of the time
// in between are lost: the session is renewed the same way and every window gets 998, on
// which they refresh. A renewal that fails is made again before the program's next request
// (session_renewal.h), and the windows then get 998 once more. The renewal and the handlers
// of one notice are one refresh of its own (clientnet/refresh_round.h), even when the notice
// comes while an earlier refresh's message box waits: a hung server costs one time-out and
// one message, not one per request.
//
// RunClient is the same start-up on the application object that exists: tests call it
// in-process (offscreen) and drive the login through the dialog driver. The SignedIn forms
// start from a session signed in without the login dialog (the opening-accounts client's
// command line) and go on from the main window.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "clientnet/answer_watch.h"
#include "clientnet/client_msg.h"
#include "clientnet/ui/client_session.h"
#include "clientnet/ui/login_settings.h"
#include "clientnet/ui/session_renewal.h"
#include "platform/ui/notice_set.h"

class QWidget;

namespace velk::clientui {

// What each client program does differently.
struct ClientProgram {
  clientnet::_CLIENTMSG login;                      // caption, tag, client kind, version
  std::string settingsFile = kDefaultSettingsFile;  // velk.ini: the login's remembered values
  // Runs once the user is signed in, before anything else of the program (program-wide
  // settings such as CListCtrlEx::SetFinanceStyle).
  std::function<void(ClientSession&)> beforeMainWindow;
  // Makes the main window; the session outlives it. nullptr ends the program (exit code 1).
  std::function<std::unique_ptr<QWidget>(ClientSession&)> makeMainWindow;
  // After each renewal of the session (refresh what shows the dates).
  std::function<void(ClientSession&)> onSessionRenewed;
};

// The whole program: makes the application object from argc/argv when there is none.
int RunClientProgram(int argc, char** argv, const ClientProgram& program);
// The start-up on the existing application object; returns the program's exit code (0
// after a cancelled login or a main window that ended).
int RunClient(const ClientProgram& program);
int RunSignedInClientProgram(int argc, char** argv, const ClientProgram& program, ClientSession session);
int RunSignedInClient(const ClientProgram& program, ClientSession session);

// Gives the application a font family that holds Chinese (Noto Sans CJK SC and the like),
// keeping the size; nothing when no such family is installed.
void UseChineseFont();

// The program's handling of notices for its life (the start-up makes one beside the main
// window; a test of a main window without the start-up makes its own): the notices that came
// together (platform/ui/notice_event.h) are delivered as a refresh round of their own; 998
// renews the session first; a registration made again (kNoticeRegisteredAgain,
// echoscope_thread.h) renews it and reaches the windows as 998. The session is renewed once
// for a delivery that brings both; a renewal that failed is owed until it is made
// (SessionRenewal, session_renewal.h).
// A refresh the server left unanswered is owed, and its notices are delivered again once the
// server answers a request again (whichever window sent it); those that came while its
// failure was shown are part of it, so that one change costs one request and one box. A
// refresh whose failure was held behind a question (clientnet/refresh_round.h) is delivered
// again once the user has answered. A read of a window's own that the server left unanswered
// is owed the same way (OweReadOnceAnswered). Notices that come while a box is open and the
// server has left the program's last request unanswered (a lost answer's box, most often) are
// not delivered: their refresh would freeze the box for a time-out and, made again once the
// box was answered, cost another and a box of its own. They are owed until the server
// answers a request again.
class SessionNotices : private clientnet::AnswerWatch {
 public:
  SessionNotices(ClientSession& session, const ClientProgram& program);
  ~SessionNotices() override;
  SessionNotices(const SessionNotices&) = delete;
  SessionNotices& operator=(const SessionNotices&) = delete;

  // The thread's SessionNotices, nullptr when none lives.
  static SessionNotices* OfThread();
  // `code` is delivered to the windows once the server answers a request again.
  void Owe(int code) { m_owed.Add(code); }
  // The server left the program's last request unanswered: none has been answered since.
  bool NotAnswering() const { return m_notAnswering; }

 private:
  void Deliver(ui::NoticeSet notices);
  void Answered() override;
  void Unanswered() override { m_notAnswering = true; }
  // Delivers the owed notices again, through the event loop.
  void PostOwed();

  SessionRenewal m_renewal;
  ui::NoticeSet m_owed;
  bool m_notAnswering = false;
  SessionNotices* m_previous;
  std::shared_ptr<SessionNotices*> m_self = std::make_shared<SessionNotices*>(this);  // for later calls
};

// What the windows get once the server answers again after a read of a window's own that it
// left unanswered (no notice of the server has a negative code).
inline constexpr int kNoticeServerAnswers = -3;
// A read that a window made of its own (the user's choice or action, not a notice's refresh)
// got no answer: the program's windows get kNoticeServerAnswers once the server answers a
// request again, whatever window sent it, so that the window reads again then, as a refresh
// the server left unanswered is made again. Nothing without the program's SessionNotices.
void OweReadOnceAnswered();
// Whether the server left the program's last request unanswered (SessionNotices::NotAnswering):
// a read the user did not ask for (what a window fills in of its own) waits for the server to
// answer rather than wait out a time-out. False without the program's SessionNotices.
bool ServerNotAnswering();

}  // namespace velk::clientui
