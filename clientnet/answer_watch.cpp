// The thread's answer watch; see answer_watch.h.
#include "clientnet/answer_watch.h"

namespace velk::clientnet {

AnswerWatch::~AnswerWatch() = default;

}  // namespace velk::clientnet
