#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Texts in documents are byte strings as stored. Documents made on Windows
// hold Windows-1252, ours hold UTF-8; what is not valid UTF-8 is taken for
// Windows-1252, which decodes any byte.

// The stored bytes as UTF-8: themselves when they are valid UTF-8, otherwise
// each byte decoded as Windows-1252 (its five unassigned bytes, 0x81, 0x8D,
// 0x8F, 0x90 and 0x9D, as the control characters of the same code).
std::string StoredToUtf8(std::string_view stored);

// The number of bytes a text typed by the user takes when stored (we store
// it as UTF-8), which is what the documents' length limits count.
std::size_t StoredLength(std::string_view utf8);

// utf8 (valid UTF-8) cut to at most maxBytes bytes, never inside a character.
std::string TruncateStored(std::string_view utf8, std::size_t maxBytes);
