// The exception family that failures travel in. Every exception of this
// program derives from Exception, so a single handler can report any of them.
#pragma once

#include <stdexcept>
#include <string>

namespace ludoria {

// Base of the family; carries the message that an exception box shows.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

// A text that does not spell a whole number.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A remainder taken by zero.
class EDivByZero : public Exception {
 public:
  EDivByZero() : Exception("Division by zero") {}
};

// A whole-number result outside the signed 32-bit range.
class EIntOverflow : public Exception {
 public:
  EIntOverflow() : Exception("Arithmetic overflow") {}
};

}  // namespace ludoria
