// The block codec of the credential files: the QuickLZ 1.5.0 block format at compression
// level 1 without a streaming buffer, so that files written by earlier servers read and
// files written here read back anywhere that format is read.
//
// Block header (3 or 9 bytes):
//   byte 0  flags 01SSLLHC: C = compressed, H = 9-byte header, LL = level (always 1),
//           SS = streaming-buffer code (always 0); so 0x44..0x47
//   3-byte header: byte 1 block size (header included), byte 2 uncompressed size
//   9-byte header: bytes 1-4 block size, bytes 5-8 uncompressed size, little-endian
// The compressor takes the 3-byte header below 216 input bytes and the 9-byte one above.
//
// Compressed content: 32-bit little-endian control words, each flagging the next 31 items
// from bit 0 upwards (0 literal byte, 1 match; bit 31 marks the word's end). A match names
// the 12-bit hash of its first three bytes (the decoder keeps a table of the last position
// of every hash) and its length: 2 bytes (low 4 bits = length - 2, lengths 3..17) or 3 bytes
// (low 4 bits 0, third byte = length 18..255). The last 10 bytes always go out as literals.
// An input that does not shrink is stored as it is (flag C clear).
//
// The decompressor checks every size and reference against the block it is given, so a
// damaged block is reported instead of read or written out of bounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velk::server {

// Largest input the format can hold (2^32 - 1 - 400).
inline constexpr std::uint64_t kMaxCredentialBlockInput = 0xFFFFFFFFull - 400;

struct CredentialBlockHeader {
  std::size_t headerSize = 0;  // 3 or 9
  std::size_t blockSize = 0;   // header included
  std::size_t uncompressedSize = 0;
  bool compressed = false;
};

// The block of the input: empty for an empty input or one larger than the format holds.
std::vector<unsigned char> CompressCredentialBlock(const unsigned char* input, std::size_t size);

// Reads the header of the block at `data` (of which `available` bytes exist). False when
// the bytes cannot be a block of this format (too short, foreign flags, a block size that
// disagrees with `available`, a stored block whose sizes do not add up, or an uncompressed
// size that no block of this size can expand to).
bool ReadCredentialBlockHeader(const unsigned char* data, std::size_t available, CredentialBlockHeader& header);

// Expands the block, which must fill exactly `size` bytes. False (and `out` empty) for a
// damaged block: a bad header, a reference to a position not yet written, a match or a
// literal run past either end.
bool DecompressCredentialBlock(const unsigned char* block, std::size_t size, std::vector<unsigned char>& out);

}  // namespace velk::server
