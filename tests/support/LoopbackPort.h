#pragma once
// A loopback port nobody listens on at the time of the call (bound to port 0, read, closed).

namespace dropfort::test {

int FreeLoopbackPort();

}  // namespace dropfort::test
