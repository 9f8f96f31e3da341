// Which notices a successful request posts, in posting order. Only the requests that change
// data other clients show are listed; every other number, and every failed request, posts
// nothing.
#pragma once

#include <span>

namespace velk::server {

std::span<const int> NoticesOf(int requestNo);

}  // namespace velk::server
