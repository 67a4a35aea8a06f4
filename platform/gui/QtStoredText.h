#pragma once

#include <QString>

#include <string>
#include <string_view>

// Stored texts (see StoredText.h) to and from what Qt shows and edits.

// A stored text as Qt shows it: UTF-8, or Windows-1252 when it is not.
QString FromStored(std::string_view stored);

// What the user typed, as we store it: UTF-8.
std::string ToStored(const QString& text);
