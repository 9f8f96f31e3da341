// The shared half of every request function; the pattern is described in request_call.h.
#include "clientnet/request_call.h"

#include "clientnet/answer_watch.h"
#include "clientnet/net_transact.h"
#include "clientnet/password_doubt.h"
#include "clientnet/refresh_round.h"
#include "clientnet/session_upkeep.h"
#include "wire/writing_requests.h"

namespace velk::clientnet {

namespace {

// One transaction with the record's fields, its result read from the answer's header.
Answer Transact(const _NETSERVICE_PARA& para, std::string_view code, int requestNo, const std::vector<char>& body) {
  Answer answer;
  // The timestamp is taken with Raw over the field's full size rather than as Text.
  const std::string timestamp = text::FieldReader(para.Timestamp, sizeof para.Timestamp).Raw(0, sizeof para.Timestamp);
  NetFailure failure = NetFailure::kNone;
  const wire::_ANSWER_HEADER header =
      NetTransact(ParaText(para.ServerAddress), para.RequestPort, para.TimeOut, ParaText(para.Identity),
                  para.ClientKind, ParaText(para.Version), ParaText(para.UserName), ParaText(para.Password), timestamp,
                  code, requestNo, body, answer.body, failure);
  // The header gives the status and message; the failure NetTransact reported is set afterwards,
  // so it overrides whatever ResultOf left in that member.
  answer.result = ResultOf(header, answer.body);
  answer.result.failure = failure;
  // Only an unanswered request that changes data has its message replaced: the closed-connection
  // text when the routine's message equals MSG_CONNECTION_CLOSED, otherwise the time-out text.
  if (failure == NetFailure::kUnanswered && wire::ChangesData(requestNo))
    answer.result.message = answer.result.message == MSG_CONNECTION_CLOSED ? kClosedAnswerLostText : kAnswerLostText;
  return answer;
}

}  // namespace

Answer CallServer(const _NETSERVICE_PARA& session, std::string_view code, int requestNo,
                  const std::vector<char>& body) {
  Answer answer;
  // A round that has already lost the network answers with its stored failure: nothing is sent,
  // Note is not called again and the answer watch hears nothing.
  if (std::optional<_NET_RESULT> outage = RefreshRound::Outage()) {
    answer.result = std::move(*outage);
    return answer;
  }
  // The upkeep works on a copy, so a renewed timestamp goes out without changing the caller's
  // record.
  _NETSERVICE_PARA para = session;
  if (SessionUpkeep* upkeep = SessionUpkeep::OfThread()) {
    if (std::optional<_NET_RESULT> instead = upkeep->BeforeRequest(requestNo, para)) {
      answer.result = std::move(*instead);
      // An answer the upkeep gives in the request's place is still noted, so a network failure
      // from it stops the rest of the round.
      RefreshRound::Note(answer.result);
      return answer;
    }
  }
  answer = Transact(para, code, requestNo, body);
  // Taken before the password retry, so the answer watch reports the first try even when the retry
  // ends differently.
  const bool answered = !IsNetworkFailure(answer.result);  // the first try, whatever a second gets
  if (PasswordDoubt* doubt = PasswordDoubt::OfThread()) {
    doubt->AfterAnswer(requestNo, para, answer.result,
                       [&](const _NETSERVICE_PARA& again) { answer = Transact(again, code, requestNo, body); });
  }
  // Noted after the retry, so the round keeps the final result's failure.
  RefreshRound::Note(answer.result);
  if (AnswerWatch* watch = AnswerWatch::OfThread()) {
    if (answered)
      watch->Answered();
    else
      watch->Unanswered();
  }
  return answer;
}

_NET_RESULT RefusedUnsent(int status, const char* text) {
  _NET_RESULT r;
  r.status = status;
  r.message = text;
  r.time = clock::Now();
  return r;
}

_NET_RESULT MoneyOutOfRange() { return RefusedUnsent(-1, kMoneyOutOfRangeText); }

Answer CallServer(const _NETSERVICE_PARA& para, std::string_view code, int requestNo,
                  const std::optional<std::vector<char>>& body) {
  // No body means a number or money did not fit its field; the answer has status -1 and an empty
  // body.
  if (!body) return Answer{MoneyOutOfRange(), {}};
  return CallServer(para, code, requestNo, *body);
}

std::size_t RecordCount(const Answer& answer, std::size_t headSize, std::size_t width, long long announced) {
  // Example: body 250 bytes, head 10, width 40, status 9: fit is 6, so 6 records are read. A
  // status of 0 or less, a zero width or a short head gives 0.
  if (answer.result.status <= 0 || announced <= 0 || width == 0 || answer.body.size() < headSize) return 0;
  const std::size_t fit = (answer.body.size() - headSize) / width;
  return std::min(fit, static_cast<std::size_t>(announced));
}

std::size_t RecordCount(const Answer& answer, std::size_t headSize, std::size_t width) {
  // The status itself is the announced count here.
  return RecordCount(answer, headSize, width, answer.result.status);
}

std::string SaidFor(const _NET_RESULT& failure, std::string_view text) {
  const std::string_view timeout = MSG_ANSWER_TIMEOUT;
  const std::string_view closed = MSG_CONNECTION_CLOSED;
  // Only a text that begins with the time-out text, for a failure whose message begins with the
  // closed-connection text, is rewritten: the time-out prefix is swapped for the closed one and
  // the rest is kept.
  if (text.substr(0, timeout.size()) != timeout || failure.message.compare(0, closed.size(), closed) != 0)
    return std::string(text);
  return std::string(closed) + std::string(text.substr(timeout.size()));
}

}  // namespace velk::clientnet
