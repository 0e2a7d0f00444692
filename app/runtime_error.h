#pragma once
// A run-time error: reported by the kit's error handler (log entry, error
// box), after which the process ends with exit code 0. Steps throw it; the
// kit catches it at the edge of every handler it runs.

#include <stdexcept>

#include "text.h"

struct RuntimeError : std::runtime_error {
  RuntimeError(Text subsystem, int code, Text description, Text operation)
      : std::runtime_error(subsystem + "/" + std::to_string(code) + " " + description + ": " +
                           operation),
        subsystem(std::move(subsystem)),
        code(code),
        description(std::move(description)),
        operation(std::move(operation)) {}

  Text subsystem;    // "DBFNTX", "TERM", ...
  int code;          // 1001, 2001, ...
  Text description;  // "Open error", ...
  Text operation;    // what was being done: a file name, a field name
};
