// The answer body a handler builds: fixed-width records, fields appended one by one, or a
// failure message. Texts are UTF-8 here and GBK in the body.
#pragma once

#include <string_view>
#include <vector>

#include "platform/text/field.h"

namespace velk::server {

// The body is written into a buffer taken from AnswerBuffers::Shared() and given back with
// the Reply, unless the body was moved out to be sent (its sender gives it back then). A
// body that outgrows its buffer moves into a kept one large enough, whose pages the process
// already has: a list of thousands of rows, built row by row, otherwise grew through fresh
// blocks of megabytes that the system faulted in, copied into and took back at every step.
class Reply {
 public:
  Reply();
  ~Reply();
  Reply(Reply&&) = default;
  Reply& operator=(Reply&&) = default;

  std::vector<char>& body() { return body_; }
  const std::vector<char>& body() const { return body_; }
  int length() const { return static_cast<int>(body_.size()); }
  void Clear() { body_.clear(); }

  // Adds a zero-filled field of the width holding at most width-1 GBK bytes of the text;
  // returns the new body length.
  int AppendReplyField(int width, std::string_view utf8);
  // The body becomes the GBK message with its terminating zero byte.
  void SetReplyMessage(std::string_view utf8);
  // The body of the -1 answer: a 50-byte zero-filled field with "未知系统错误，请联系软件开发商！".
  void SetSystemErrorMessage();
  // The body becomes count zero-filled records of the width; returns a writer over it.
  text::FieldWriter Records(int count, int width);
  // Appends one zero-filled record of the width and returns a writer over it (valid until
  // the body grows again).
  text::FieldWriter AddRecord(int width);

 private:
  void MakeRoom(std::size_t size);

  std::vector<char> body_;
};

}  // namespace velk::server
