// What a handler is kept in: empty until set, then the callable it was given,
// with what it captured, in every copy.
#include <exception>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "callback.h"

namespace ludoria::testing {
namespace {

int Twice(int n) { return 2 * n; }

TEST(Callback, EmptyUntilSetAndAfterNull) {
  TCallback<void()> unset;
  EXPECT_FALSE(unset);
  // A null given at construction leaves the same empty state as never setting one.
  TCallback<void()> null = nullptr;
  EXPECT_FALSE(null);
  int calls = 0;
  TCallback<void()> set = [&calls] { ++calls; };
  EXPECT_TRUE(set);
  // Assigning null drops the callable without running it, so calls is still 0.
  set = nullptr;
  EXPECT_FALSE(set);
  EXPECT_EQ(calls, 0);
}

TEST(Callback, CallsWhatItWasGivenWithItsCapturesInEveryCopy) {
  std::string seen;
  const std::string prefix = "got ";
  TCallback<int(const std::string&, int)> kept = [&seen, &prefix](const std::string& text, int n) {
    seen += prefix + text;
    return n + 1;
  };
  // The copy is taken before kept is emptied, so the calls below succeed only if copy holds the
  // callable on its own. Its captures are references, so both calls append to the one seen.
  const TCallback<int(const std::string&, int)> copy = kept;
  kept = nullptr;
  EXPECT_EQ(copy("a", 41), 42);
  EXPECT_EQ(copy("b", 1), 2);
  EXPECT_EQ(seen, "got agot b");

  // A plain function is kept as a lambda is: 2 * 21 gives 42.
  const TCallback<int(int)> function = Twice;
  EXPECT_EQ(function(21), 42);
}

TEST(Callback, AnExceptionReachesTheCaller) {
  const TCallback<void(std::exception_ptr)> rethrow = [](std::exception_ptr error) { std::rethrow_exception(error); };
  EXPECT_THROW(rethrow(std::make_exception_ptr(std::runtime_error("out"))), std::runtime_error);
}

}  // namespace
}  // namespace ludoria::testing
