// An answer sent from where it lies: its header and body arrive as one stream, whatever the
// peer's buffer took at each send.
#include "server/core/outgoing_answer.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/net/tests/loopback_pair.h"

namespace velk::server {
namespace {

OutgoingAnswer BookAnswer(std::size_t bodySize) {
  OutgoingAnswer a;
  a.body.resize(bodySize);
  for (std::size_t i = 0; i < bodySize; ++i) a.body[i] = static_cast<char>(i * 7 % 251);
  wire::MakeAnswerHeader(a.head, 3, clock::Now(), static_cast<int>(bodySize));
  return a;
}

std::vector<char> StreamOf(const OutgoingAnswer& a) {
  std::vector<char> bytes(sizeof a.head);
  std::memcpy(bytes.data(), &a.head, sizeof a.head);
  bytes.insert(bytes.end(), a.body.begin(), a.body.end());
  return bytes;
}

// The header and the body go out from two places: a send that stopped inside the header must
// go on with the header's remaining bytes, one that stopped at its end with the body's
// first, or the peer reads a broken header or a shifted body. Resumed anywhere, the peer
// reads the rest of the stream byte for byte, however many sends the answer of 3 MB took.
TEST(OutgoingAnswer, ResumesWhereTheLastSendStoppedInsideTheHeaderOrTheBody) {
  for (std::size_t sentBefore :
       {std::size_t{0}, std::size_t{17}, std::size_t{40}, std::size_t{41}, std::size_t{5000}}) {
    net::LoopbackPair pair;
    OutgoingAnswer a = BookAnswer(3 << 20);
    const std::vector<char> whole = StreamOf(a);
    const std::vector<char> expected(whole.begin() + static_cast<long>(sentBefore), whole.end());
    a.sent = sentBefore;
    std::vector<char> got(expected.size());
    std::thread peer([&] { pair.client.RecvAll(got.data(), got.size(), 10000); });
    bool sending = true;
    while (sending && !a.whole()) {
      sending = a.SendSome(pair.server);
      pollfd writable{pair.server.fd(), POLLOUT, 0};
      ::poll(&writable, 1, 1000);
    }
    peer.join();  // before any failure returns: the peer reads into `got`
    EXPECT_TRUE(sending) << "the send failed, resumed at " << sentBefore;
    EXPECT_TRUE(got == expected) << "resumed at " << sentBefore;
  }
}

// A peer that has gone ends the answer: SendSome says so instead of waiting for it.
TEST(OutgoingAnswer, APeerThatHasGoneEndsTheAnswer) {
  net::LoopbackPair pair;
  pair.client.Close();
  OutgoingAnswer a = BookAnswer(8 << 20);
  bool going = true;
  for (int i = 0; i < 50 && going; ++i) going = a.SendSome(pair.server);
  EXPECT_FALSE(going);
  EXPECT_FALSE(a.whole());
}

}  // namespace
}  // namespace velk::server
