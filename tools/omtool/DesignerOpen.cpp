#include "DesignerOpen.h"

#include "Commands.h"

#include "DocumentFormat.h"
#include "StringTables.h"

#include <QTextStream>

std::string OpenFailure(const std::string& path, const std::exception& error)
{
    if (dynamic_cast<const CHeaderMismatch*>(&error))
        return DesignerStrings().Text(61307);
    if (dynamic_cast<const CFormatError*>(&error))
        return DesignerStrings().Format(61364, {std::string(error.what())});
    return DesignerStrings().Format(61256, {path});
}

std::unique_ptr<CConsole> OpenAsDesigner(const std::string& path, CResourceResolver& resolver)
{
    try {
        auto console = CDocumentFormat::Read(path, resolver);
        if (console->m_bDefaultBackgroundMissing)
            QTextStream(stderr) << "omtool: Failed to load def bg image.\n";
        return console;
    } catch (const std::exception& e) {
        Fail(QString::fromLocal8Bit(OpenFailure(path, e)), 1);
        return nullptr;
    }
}
