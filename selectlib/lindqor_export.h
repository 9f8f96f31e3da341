// What liblindqor.so shows its clients. The library is built with every symbol hidden; the
// five classes and the three records of its interface, and the goods list request that the
// bill editors call (RequestInvtList), carry LINDQOR_EXPORT and are the only names a client
// program can link against. The static libraries linked into the library
// (its own copy of the transaction routine among them) stay hidden as well; what a thread
// has installed for its requests is the program's (clientnet/thread_installed.h).
#pragma once

#define LINDQOR_EXPORT __attribute__((visibility("default")))
