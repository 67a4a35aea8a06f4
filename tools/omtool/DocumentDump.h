#pragma once

#include <QJsonObject>

#include <cstdint>
#include <vector>

// Every field of a console document exactly as stored, as JSON, without
// resolving any resource. Raises CFormatError for a damaged file and
// CHeaderMismatch for one that is not a document.
QJsonObject DumpDocument(std::vector<std::uint8_t> bytes);
