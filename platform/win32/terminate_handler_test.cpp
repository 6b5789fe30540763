/*
 * Runs terminating code in death-test children and matches their stderr, with and without an
 * exception in flight.
 */
#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>

namespace {

// Ends the program as an exception that nothing catches does.
void TerminateWhileHandling() {
  try {
    throw std::runtime_error("the setup's own message");
  } catch (...) {
    // Still inside the catch block, so the exception is current and the handler can name it.
    std::terminate();
  }
}

TEST(TerminateHandlerDeathTest, NamesTheExceptionAndItsMessageThenAborts) {
  EXPECT_DEATH(TerminateWhileHandling(),
               "terminate called after throwing an instance of 'St13runtime_error'\n"
               "  what\\(\\):  the setup's own message");
  EXPECT_DEATH(std::terminate(), "terminate called without an active exception");
}

}  // namespace
