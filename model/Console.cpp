#include "Console.h"

CConsole::~CConsole()
{
    m_frames.clear();
    m_settings.ReleaseDefaultBackground(m_resolver);
}
