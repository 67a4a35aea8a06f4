#pragma once

#include "FailureError.h"

#include <ostream>

// Failures in test messages as their kind's number and inserts.
inline void PrintTo(const Failure& failure, std::ostream* os)
{
    *os << "Failure{kind " << int(failure.kind) << ",";
    for (const std::string& insert : failure.inserts)
        *os << " \"" << insert << "\"";
    *os << "}";
}
