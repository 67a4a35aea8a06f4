#include "QtStoredText.h"

#include "StoredText.h"

QString FromStored(const std::string& stored)
{
    return QString::fromStdString(StoredToUtf8(stored));
}

std::string ToStored(const QString& text)
{
    return text.toStdString();
}
