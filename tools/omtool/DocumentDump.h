#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

// Writes every field of a console document exactly as stored, without
// resolving any resource, to out as one line of compact JSON ending in a
// line feed, in the form CTerminalText::JsonLine gives: keys in order and
// every control character a \u00XX escape. The JSON is written as the
// document is read, never held whole, but only once the whole document is
// known to be sound: a damaged file raises CFormatError and one that is not
// a document CHeaderMismatch, with nothing written.
void DumpDocument(std::span<const std::uint8_t> bytes, std::FILE* out);
