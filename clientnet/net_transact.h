// The transaction routine through which every request of a client program runs: one TCP
// connection per request. The server sends one challenge byte; the client sends the
// scrambled 126-byte request header (check byte from the challenge) and the body; the
// server answers with the 40-byte answer header and the answer body, then closes.
//
// Each step (connect, challenge, the header sent, each body piece sent, the answer header,
// each piece of the answer body) must be complete within the time-out in seconds, however
// the peer spreads its bytes. A local failure never throws: it comes back
// as an answer of status -1 whose body is a zero-filled block of 40 bytes holding one of the
// messages below in GBK, like a server's failure message. The connection, the challenge and
// the send fail before the server has the whole request (NetFailure::kUnsent); a missing or
// broken answer fails after it (kUnanswered): the server may have carried the request out.
// Of those, a connection that the server (or the way to it) closes before a byte of the
// answer came is said as closed, not as a time-out that no one waited for: a server that
// refuses the header, or cannot tell whether its commit holds, closes without a word.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "clientnet/net_result.h"
#include "wire/answer_header.h"

namespace velk::clientnet {

inline constexpr const char* MSG_CONNECT_FAILED = "网络通讯失败：无法连接到服务器！";
inline constexpr const char* MSG_NO_RESPONSE = "网络通讯失败：未收到服务器的响应！";
inline constexpr const char* MSG_SEND_FAILED = "网络通讯错误：发送请求失败！";
inline constexpr const char* MSG_ANSWER_TIMEOUT = "网络通讯错误：接受应答超时！";
inline constexpr const char* MSG_CONNECTION_CLOSED = "网络通讯错误：连接已断开，未收到应答！";

// The largest answer body accepted. An announced length is checked against it before
// anything is allocated, and the body grows only as its bytes arrive.
inline constexpr long long kMaxAnswerBodyLength = 256LL * 1024 * 1024;

// The header's texts (identity, version, user name, password) are UTF-8 and go out in GBK;
// the timestamp and the data-set code are sent as their bytes ("CUR", a year, or empty).
// answerBody is replaced by the answer's body (empty when the answer has none).
wire::_ANSWER_HEADER NetTransact(std::string_view address, int port, int timeoutSeconds, std::string_view identity,
                                 char kind, std::string_view version, std::string_view userName,
                                 std::string_view password, std::string_view timestamp, std::string_view code,
                                 int requestNumber, const std::vector<char>& body, std::vector<char>& answerBody);
// The same, saying where a local failure happened (kNone when the server answered).
wire::_ANSWER_HEADER NetTransact(std::string_view address, int port, int timeoutSeconds, std::string_view identity,
                                 char kind, std::string_view version, std::string_view userName,
                                 std::string_view password, std::string_view timestamp, std::string_view code,
                                 int requestNumber, const std::vector<char>& body, std::vector<char>& answerBody,
                                 NetFailure& failure);

}  // namespace velk::clientnet
