/*
 * Forms a tree of exception classes over std::runtime_error, so a handler written for one class
 * also takes whatever derives from it. A macro writes the derived classes, each passing its
 * message up to the root and answering its own name as text.
 */
#pragma once
// Exception types named after the errors the game throws and catches.
#include <exception>
#include <stdexcept>
#include <string>

namespace platform {

class Exception : public std::runtime_error {
  public:
    // The text goes to std::runtime_error, so what() answers the bare message without the type's
    // name.
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    // Virtual, so a handler holding a base reference still gets the name of the class that was
    // thrown.
    virtual std::string TypeName() const { return "Exception"; }
};

// #Name turns the class's own identifier into the returned text, so the two can't drift apart. The
// closing semicolon is part of the macro.
#define PLATFORM_DECLARE_EXCEPTION(Name, Base)                       \
    class Name : public Base {                                       \
      public:                                                        \
        explicit Name(const std::string& message) : Base(message) {} \
        std::string TypeName() const override { return #Name; }      \
    };

// A base has to be declared above what derives from it: ArgumentException precedes
// ArgumentNullException, which a handler for ArgumentException catches too.
PLATFORM_DECLARE_EXCEPTION(SystemException, Exception)
PLATFORM_DECLARE_EXCEPTION(NullReferenceException, SystemException)
PLATFORM_DECLARE_EXCEPTION(InvalidOperationException, SystemException)
PLATFORM_DECLARE_EXCEPTION(InvalidCastException, SystemException)
PLATFORM_DECLARE_EXCEPTION(ArgumentException, SystemException)
PLATFORM_DECLARE_EXCEPTION(ArgumentNullException, ArgumentException)
PLATFORM_DECLARE_EXCEPTION(ArgumentOutOfRangeException, ArgumentException)
PLATFORM_DECLARE_EXCEPTION(FormatException, SystemException)
PLATFORM_DECLARE_EXCEPTION(KeyNotFoundException, SystemException)
PLATFORM_DECLARE_EXCEPTION(TypeLoadException, SystemException)
PLATFORM_DECLARE_EXCEPTION(IndexOutOfRangeException, SystemException)
PLATFORM_DECLARE_EXCEPTION(OverflowException, SystemException)
PLATFORM_DECLARE_EXCEPTION(NotSupportedException, SystemException)
PLATFORM_DECLARE_EXCEPTION(NotImplementedException, SystemException)
PLATFORM_DECLARE_EXCEPTION(TimeoutException, SystemException)
PLATFORM_DECLARE_EXCEPTION(OperationCanceledException, SystemException)
PLATFORM_DECLARE_EXCEPTION(TaskCanceledException, OperationCanceledException)
PLATFORM_DECLARE_EXCEPTION(IOException, SystemException)
PLATFORM_DECLARE_EXCEPTION(DivideByZeroException, SystemException)
PLATFORM_DECLARE_EXCEPTION(CryptographicException, SystemException)

// The message of a caught exception for a log line: its what(), or "unknown error" for one that
// is not a std::exception.
std::string ExceptionMessage(const std::exception_ptr& error);

}  // namespace platform
