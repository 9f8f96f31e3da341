// Answer bodies: every text field is zero-filled and holds at most width-1 GBK bytes, so a
// reader on the other side always finds the field's terminator inside the field.
#include "server/core/reply.h"

#include <algorithm>

#include "platform/text/gbk.h"
#include "server/core/answer_buffers.h"
#include "wire/status.h"

namespace velk::server {

Reply::Reply() { AnswerBuffers::Shared().AnswerBegun(); }

Reply::~Reply() { AnswerBuffers::Shared().Give(std::move(body_)); }

int Reply::AppendReplyField(int width, std::string_view utf8) {
  if (width <= 0) return length();
  AddRecord(width).Text(0, static_cast<std::size_t>(width), utf8);
  return length();
}

void Reply::SetReplyMessage(std::string_view utf8) {
  const std::string gbk = text::Utf8ToGbk(utf8);
  body_.assign(gbk.begin(), gbk.end());
  body_.push_back('\0');
}

void Reply::SetSystemErrorMessage() {
  constexpr int kSystemErrorWidth = 50;
  body_.clear();
  AppendReplyField(kSystemErrorWidth, wire::MSG_SYSTEM_ERROR);
}

// At least twice the room it had, as a vector grows, so that a body built row by row moves
// a bounded number of times, and asks its growth as often.
void Reply::MakeRoom(std::size_t size) {
  if (growth_ != nullptr && size > allowed_) {
    const std::size_t ask = std::max(size, 2 * allowed_);
    if (!growth_->Grow(ask)) throw AnswerStopped();
    allowed_ = ask;
  }
  if (size <= body_.capacity()) return;
  const std::size_t room = std::max(size, 2 * body_.capacity());
  std::vector<char> bigger = AnswerBuffers::Shared().TakeAtLeast(room);
  if (bigger.capacity() < room) bigger.reserve(room);
  bigger.assign(body_.begin(), body_.end());
  AnswerBuffers::Shared().Give(std::move(body_));
  body_ = std::move(bigger);
}

text::FieldWriter Reply::Records(int count, int width) {
  const std::size_t size =
      count > 0 && width > 0 ? static_cast<std::size_t>(count) * static_cast<std::size_t>(width) : 0;
  body_.clear();
  MakeRoom(size);
  body_.assign(size, '\0');
  return text::FieldWriter(body_.data(), body_.size());
}

text::FieldWriter Reply::AddRecord(int width) {
  const std::size_t start = body_.size();
  const std::size_t size = width > 0 ? static_cast<std::size_t>(width) : 0;
  MakeRoom(start + size);
  body_.resize(start + size, '\0');
  return text::FieldWriter(body_.data() + start, size);
}

}  // namespace velk::server
