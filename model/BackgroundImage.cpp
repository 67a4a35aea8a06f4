#include "BackgroundImage.h"

#include "BitmapName.h"
#include "ConsoleSettings.h"
#include "Dib.h"
#include "RecordReader.h"
#include "RecordWriter.h"
#include "ResourceResolver.h"

#include <algorithm>

CBackgroundImage::~CBackgroundImage()
{
    if (m_bLoaded && !m_strImage.empty())
        m_resolver.Release(m_strImage);
}

bool CBackgroundImage::SetImage(const std::string& name)
{
    return SetBackgroundName(m_resolver, name, m_strImage, m_rectImage, m_bLoaded);
}

void CBackgroundImage::Draw(CDib& canvas, const ConsoleSettings& settings, int clientWidth, int clientHeight) const
{
    const std::string& name = m_bUseDefault ? settings.m_strDefaultBg : m_strImage;
    const bool transparent = m_bUseDefault ? settings.m_bDefaultBgTransparent : m_bTransparent;
    if (name.empty())
        return;
    const CDib* dib = m_resolver.Find(name);
    if (!dib)
        return;
    // Centred; a bitmap larger than the client area starts at its corner.
    const int x = std::max(0, (clientWidth - dib->GetWidth()) / 2);
    const int y = std::max(0, (clientHeight - dib->GetHeight()) / 2);
    dib->Compose(canvas, x, y, dib->GetWidth(), dib->GetHeight(), 0, 0, transparent);
}

bool CBackgroundImage::Read(CRecordReader& in)
{
    m_crColor = in.Color();
    m_bUseDefault = in.Bool32();
    m_bTransparent = in.Bool32();
    const bool loaded = in.Bool32();
    return !loaded || SetImage(in.String());
}

void CBackgroundImage::Write(CRecordWriter& out) const
{
    out.Color(m_crColor);
    out.Bool32(m_bUseDefault);
    out.Bool32(m_bTransparent);
    out.Bool32(m_bLoaded);
    if (m_bLoaded)
        out.String(m_strImage);
}
