// The thread's answer watch; see answer_watch.h.
#include "clientnet/answer_watch.h"

namespace velk::clientnet {
namespace {

thread_local AnswerWatch* t_watch = nullptr;

}  // namespace

AnswerWatch::AnswerWatch() : m_previous(t_watch) { t_watch = this; }

AnswerWatch::~AnswerWatch() { t_watch = m_previous; }

AnswerWatch* AnswerWatch::OfThread() { return t_watch; }

}  // namespace velk::clientnet
