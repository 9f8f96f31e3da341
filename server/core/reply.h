// The answer body a handler builds: fixed-width records, fields appended one by one, or a
// failure message. Texts are UTF-8 here and GBK in the body.
#pragma once

#include <cstddef>
#include <exception>
#include <string_view>
#include <vector>

#include "platform/text/field.h"

namespace velk::server {

// What an answer's body asks before it takes more room than it was let have, so that room is
// taken as the answer grows, before it is built, not once it is whole. False: it may not grow
// (its room was not found, or its peer has gone); the Reply then stops its building with
// AnswerStopped, which the dispatcher answers as any failure, and what was built is dropped.
class AnswerGrowth {
 public:
  virtual bool Grow(std::size_t bytes) = 0;

 protected:
  ~AnswerGrowth() = default;
};

struct AnswerStopped : std::exception {
  const char* what() const noexcept override { return "the answer may not grow"; }
};

// The body is written into a buffer taken from AnswerBuffers::Shared() and given back with
// the Reply, unless the body was moved out to be sent (its sender gives it back then). A
// body that outgrows its buffer moves into a kept one large enough, whose pages the process
// already has: a list of thousands of rows, built row by row, otherwise grew through fresh
// blocks of megabytes that the system faulted in, copied into and took back at every step.
// The buffer is taken when the first bytes are written, not when the Reply is made: every
// request waiting for its turn behind the queries at work held a kept buffer, with the pages
// of the book it had last held (64 readers of 5.9 MiB books: 473 MB, of which 345 MB in
// buffers of answers not begun).
class Reply {
 public:
  Reply();
  ~Reply();
  Reply(Reply&&) = default;
  Reply& operator=(Reply&&) = default;

  // From now on the body asks the growth before it grows past what it was let have; the
  // growth outlives the building.
  void SetGrowth(AnswerGrowth* growth) { growth_ = growth; }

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
  AnswerGrowth* growth_ = nullptr;
  std::size_t allowed_ = 0;  // by the growth
};

}  // namespace velk::server
