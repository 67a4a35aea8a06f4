/*
 * Copies the five build paths between a project's settings and a BuildLocation, field by field in
 * both directions.
 */
#include "designer/builder/BuildLocation.h"

#include "model/ConsoleSettings.h"

namespace designer {

BuildLocation BuildLocation::Of(const ConsoleSettings& settings)
{
    // Filled by position: the order must follow the struct's declaration, as swapped strings would
    // still compile.
    return {settings.m_strBuildFolder, settings.m_strArchivePath, settings.m_strProgramFolder,
            settings.m_strProgramName, settings.m_strDataFilePath};
}

void BuildLocation::StoreIn(ConsoleSettings& settings) const
{
    settings.m_strBuildFolder = buildFolder;
    settings.m_strArchivePath = archivePath;
    settings.m_strProgramFolder = programFolder;
    settings.m_strProgramName = programName;
    settings.m_strDataFilePath = dataFilePath;
}

}  // namespace designer
