// The two ways a handler leaves early: the program's end and a run-time error.
#pragma once

#include <stdexcept>
#include <string>

// Raised by the runtime's services when an operation fails. It unwinds through the
// handler, which holds nothing that needs more than its destructors, to the message
// loop, which reports it on one line and ends the program with status 1.
class RuntimeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Thrown by FormRuntime::end(). Deliberately not a std::exception, so that no handler
// code that catches errors can swallow the end of the program.
struct ProgramEnd {};
