// The server's settings: kestrune.ini in the working directory, section [Server]. Every key
// is optional; the defaults are the system's own values.
#pragma once

#include <cstdint>
#include <string>

namespace velk::server {

struct ServerSettings {
  std::uint16_t requestPort = 6666;
  std::uint16_t notifyPort = 6668;
  std::string dataDir = "data";
  std::string dbPassword = "qmudoq ohwnezyjv";  // the SQLCipher key of every database file
  std::string serviceUnit;                      // systemd unit; empty: no service control
  std::string watchProcess;                     // process name to watch; empty: no watch
  std::string listenAddress = "0.0.0.0";
  int pageCacheMB = 64;    // decrypted pages the writer keeps at most; the readers share as much
  int readersAtStart = 8;  // read connections keyed at start, before any request asks
  // Answers held at once, each until its peer has taken it whole (AnswersHeldMB). With 256
  // MiB, a server of 40,000 vouchers beside 150 addresses each holding two unread books of
  // 5.9 MiB peaked at 433-498 MB; with 160, at 321-355 MB (bench_save_beside_spread_addresses).
  long long maxAnswerBytesHeld = 160LL << 20;

  // The request exchange. Not in kestrune.ini: the system's own values, which tests shorten.
  int maxConnections = 64;                 // requests answered (dispatched) at once
  int queriesAtOnce = 0;                   // of them, queries at work on read snapshots for
                                           // big answers (small ones have a quarter more); the
                                           // others wait their turn; 0: as many as processors
  int maxOpenConnections = 512;            // connections held at once, from the challenge to
                                           // the answer; a new one takes the place of one still
                                           // being read and late, or waits for one (as many
                                           // wait at most) and is refused busy on a place
                                           // beside them (a quarter as many) or closed
  int maxOpenConnectionsPerPeer = 0;       // of them held by one peer address at once; 0: half
  int bodyLateMs = 1000;                   // a body not whole this long after its header
                                           // gives way like a header not yet whole
  long long maxBodyBytesHeld = 1LL << 30;  // request bodies held at once (being read or
                                           // awaiting dispatch); a body past it is dropped
  int requestWaitMs = 100 * 1000;          // the longest wait for a peer's next bytes
  int requestDeadlineMs = 120 * 1000;      // header and body whole, from the connection
  int answerDeadlineMs = 100 * 1000;       // the whole answer sent, from its first byte
  int stopGraceMs = 3000;                  // what a stop gives running work before it is cut
                                           // (requests) or rolled back (a settlement)
  // Of maxAnswerBytesHeld, those of one peer address; 0: half.
  long long maxAnswerBytesHeldPerPeer = 0;
  // The longest a request waits for room for its answer, or a new connection for a place
  // when all are held, before it is refused: below the clients' 10 s, so that they read why.
  int answerRoomWaitMs = 5000;
};

// Whether the database key is the built-in one, which the server takes when kestrune.ini
// names none.
bool UsesBuiltInDbPassword(const ServerSettings& settings);

ServerSettings LoadServerSettings(const std::string& iniPath = "kestrune.ini");

}  // namespace velk::server
