// The 126-byte request header: building, checking, scrambling and bounded field reads.
// Layout and scrambling are described in request_header.h; both sides share this code.
#include "wire/request_header.h"

#include <cstddef>
#include <cstring>

#include "platform/text/field.h"
#include "wire/length_field.h"

// Offset and width of a header field, for the field reader and writer.
#define VELK_HEADER_FIELD(name) offsetof(_REQUEST_HEADER, name), sizeof(_REQUEST_HEADER::name)

namespace velk::wire {
namespace {

constexpr std::size_t kLast = kRequestHeaderSize - 1;

}  // namespace

void ScrambleRequestHeader(unsigned char* header126) {
  unsigned char plain[kRequestHeaderSize];
  std::memcpy(plain, header126, kRequestHeaderSize);
  unsigned char p = kScrambleSeed;
  for (std::size_t i = 0; i < kRequestHeaderSize; ++i) {
    p = static_cast<unsigned char>(p ^ plain[kLast - i]);
    header126[i] = p;
  }
}

void UnscrambleRequestHeader(unsigned char* header126) {
  unsigned char sent[kRequestHeaderSize];
  std::memcpy(sent, header126, kRequestHeaderSize);
  unsigned char p = kScrambleSeed;
  for (std::size_t i = 0; i < kRequestHeaderSize; ++i) {
    header126[kLast - i] = static_cast<unsigned char>(sent[i] ^ p);
    p = sent[i];
  }
}

_REQUEST_HEADER MakeRequestHeader(const RequestHeaderFields& f, std::uint8_t challenge) {
  _REQUEST_HEADER h;
  std::memset(&h, 0, sizeof h);
  text::FieldWriter w(reinterpret_cast<char*>(&h), sizeof h);
  w.Text(VELK_HEADER_FIELD(Identity), f.identity);
  h.ClientKind = f.clientKind;
  w.Text(VELK_HEADER_FIELD(Version), f.version);
  w.Text(VELK_HEADER_FIELD(UserName), f.userName);
  w.Text(VELK_HEADER_FIELD(Password), f.password);
  w.Raw(VELK_HEADER_FIELD(Timestamp), f.timestamp);
  w.Raw(VELK_HEADER_FIELD(DataSet), f.dataSet);
  w.Int(VELK_HEADER_FIELD(RequestNo), f.requestNo);
  w.Int(VELK_HEADER_FIELD(BodyLength), f.bodyLength);
  h.Check = static_cast<char>(h.BodyLength[0] ^ h.RequestNo[0] ^ challenge);
  return h;
}

bool CheckRequestHeader(const _REQUEST_HEADER& h, std::uint8_t challenge) {
  return static_cast<std::uint8_t>(h.BodyLength[0] ^ h.RequestNo[0] ^ h.Check) == challenge;
}

int RequestNumberOf(const _REQUEST_HEADER& h) {
  // Five digits fit the field, so the value always fits an int.
  return static_cast<int>(text::FieldReader(h.RequestNo, sizeof h.RequestNo).Int(0, sizeof h.RequestNo));
}

long long BodyLengthOf(const _REQUEST_HEADER& h, long long maxLength) {
  return ParseLengthField(h.BodyLength, sizeof h.BodyLength, maxLength);
}

std::string FieldText(const char* field, std::size_t width) { return text::FieldReader(field, width).Text(0, width); }

std::string FieldBytes(const char* field, std::size_t width) { return text::FieldReader(field, width).Raw(0, width); }

}  // namespace velk::wire
