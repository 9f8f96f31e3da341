// The 126-byte request header that opens every request on the request port.
// The client reads one challenge byte, fills the header (zero-filled first), scrambles it
// and sends its 126 bytes, then the body. The check byte is
// BodyLength[0] ^ RequestNo[0] ^ challenge. Scrambling reverses the header and runs a
// chaining XOR over it from the seed 0x3B: R[i] = P ^ H[125-i], P = R[i].
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velk::wire {

inline constexpr std::uint8_t kScrambleSeed = 0x3B;

// Request and answer bodies are read, and the clients send their requests, in pieces of at
// most this many bytes: a read never moves more at once, and a body grows by at most one
// piece per read. The server sends an answer with as few sends as the peer's buffer allows
// (the peer reads the same stream of bytes whatever the sizes of the sends).
inline constexpr std::size_t kPieceSize = 20480;

#pragma pack(push, 1)
struct _REQUEST_HEADER {
  char Identity[7];     //   0: six-character identity (passed on, never read)
  char ClientKind;      //   7: '5' finance, '2' bills, '3' warehouse, '4' opening accounts
  char Version[6];      //   8: client version text, "0.40"
  char UserName[51];    //  14: user name, 50 bytes
  char Password[21];    //  65: password, 20 bytes
  char Timestamp[17];   //  86: session timestamp, 16 bytes
  char DataSet[5];      // 103: data-set selector: a closed year's "2023", "CUR" or zeros
  char RequestNo[6];    // 108: request number, "%-d"
  char BodyLength[11];  // 114: body length in bytes, "%-d"
  char Check;           // 125: check byte
};
#pragma pack(pop)
static_assert(sizeof(_REQUEST_HEADER) == 126);
inline constexpr std::size_t kRequestHeaderSize = sizeof(_REQUEST_HEADER);

void ScrambleRequestHeader(unsigned char* header126);
void UnscrambleRequestHeader(unsigned char* header126);

// What a sender puts in a header; texts are UTF-8 and cut to their fields in GBK.
struct RequestHeaderFields {
  std::string identity;
  char clientKind = 0;
  std::string version;
  std::string userName;
  std::string password;   // sent as typed (GBK bytes of the UTF-8 text)
  std::string timestamp;  // raw bytes, 16 characters
  std::string dataSet;    // raw bytes, at most 4 ("" = four zero bytes)
  int requestNo = 0;
  long long bodyLength = 0;
};

// Builds the plain header (check byte from the challenge); not yet scrambled.
_REQUEST_HEADER MakeRequestHeader(const RequestHeaderFields& f, std::uint8_t challenge);
// True when the unscrambled header's check byte matches the challenge.
bool CheckRequestHeader(const _REQUEST_HEADER& h, std::uint8_t challenge);

// Bounded reads of the header's fields (a field without terminator never runs on).
int RequestNumberOf(const _REQUEST_HEADER& h);  // atoi of RequestNo
// The body length from the digits of its field; -1 when it is malformed (no digits, a sign,
// or other characters before the terminator) or greater than maxLength.
long long BodyLengthOf(const _REQUEST_HEADER& h, long long maxLength);
std::string FieldText(const char* field, std::size_t width);   // GBK -> UTF-8, bounded
std::string FieldBytes(const char* field, std::size_t width);  // raw bytes up to zero, bounded

}  // namespace velk::wire
