/*
 * Converts both ways through UTF-8; only reading has to cope with other bytes.
 */
#include "platform/gui/QtStoredText.h"

#include "platform/core/StoredText.h"

QString FromStored(std::string_view stored)
{
    return QString::fromStdString(StoredToUtf8(stored));
}

std::string ToStored(const QString& text)
{
    return text.toStdString();
}
