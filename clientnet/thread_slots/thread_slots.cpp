// The variables through which a thread's requests reach what the thread installed: the answer
// watch, the password doubt, the session upkeep (thread_installed.h), the box that says the
// selection library's failed reads (clientnet/ui/failure_box.h) and the open refresh round
// (refresh_round.h). They are built into libvelk_thread_slots.so and nowhere else, so that a
// client program and the selection library it links (which carries its own copy of the
// client communication layer) hold one of each per thread: a request the library sends
// tells the program's answer watch, asks the program's session upkeep and password doubt, and
// belongs to the program's refresh round, as a request the program sends itself does.
#include "clientnet/refresh_round.h"
#include "clientnet/thread_installed.h"

namespace velk::clientui {
class FailureBox;
}  // namespace velk::clientui

namespace velk::clientnet {

class AnswerWatch;
class PasswordDoubt;
class SessionUpkeep;

template <class Interface>
constinit thread_local Interface* ThreadInstalled<Interface>::t_installed = nullptr;

template AnswerWatch* ThreadInstalled<AnswerWatch>::t_installed;
template PasswordDoubt* ThreadInstalled<PasswordDoubt>::t_installed;
template SessionUpkeep* ThreadInstalled<SessionUpkeep>::t_installed;
template clientui::FailureBox* ThreadInstalled<clientui::FailureBox>::t_installed;

constinit thread_local RefreshRound* RefreshRound::t_round = nullptr;

}  // namespace velk::clientnet
