/*
 * Writes a Failure into a test message as its kind's number followed by its fields, texts in
 * quotes and the rest bare. PrintTo lets std::visit pick the FieldPrinter overload for the kind
 * that is held. There is no catch-all overload, so a new kind does not compile here until it has
 * its own.
 */
#pragma once

#include "platform/core/FailureError.h"

#include <ostream>
#include <variant>

namespace failure {

// Failures in test messages as their kind's number and fields; found by
// argument-dependent lookup from the kinds' namespace.
struct FieldPrinter {
    std::ostream* os;
    // The quotes keep an empty name, or one that ends in a space, visible in the message.
    void operator()(const CannotOpen& f) const { *os << '"' << f.file << '"'; }
    void operator()(const CannotRead& f) const { *os << '"' << f.file << "\" \"" << f.reason << '"'; }
    void operator()(const CannotWrite& f) const { *os << '"' << f.file << "\" \"" << f.reason << '"'; }
    void operator()(const NotADocument& f) const { *os << '"' << f.file << '"'; }
    void operator()(const NotAnArchive& f) const { *os << '"' << f.file << '"'; }
    // With file a, what b and offset 12 this gives "a" "b" 12.
    void operator()(const Damaged& f) const { *os << '"' << f.file << "\" \"" << f.what << "\" " << f.offset; }
    void operator()(const FieldTooLong& f) const
    {
        *os << '"' << f.file << "\" \"" << f.field << "\" " << f.length << ' ' << f.limit;
    }
    void operator()(const BitmapColorLayout& f) const { *os << f.bitsPerPixel; }
    // Prints nothing, so the kind's number alone tells this failure; std::visit still needs the
    // overload to compile.
    void operator()(const BitmapCompressed&) const {}
    void operator()(const BitmapNotLoaded& f) const { *os << '"' << f.file << "\" \"" << f.reason << '"'; }
    void operator()(const ArchiveBitmapBad& f) const { *os << '"' << f.entry << '"'; }
    void operator()(const WaveUnreadable& f) const { *os << '"' << f.file << "\" \"" << f.reason << '"'; }
    void operator()(const StarterNotWritten& f) const { *os << '"' << f.file << "\" \"" << f.reason << '"'; }
    void operator()(const DiscImageNotWritten& f) const { *os << '"' << f.image << "\" \"" << f.reason << '"'; }
};

inline void PrintTo(const Failure& failure, std::ostream* os)
{
    *os << "Failure{kind " << int(KindOf(failure)) << ": ";
    std::visit(FieldPrinter{os}, failure);
    *os << "}";
}

}  // namespace failure
