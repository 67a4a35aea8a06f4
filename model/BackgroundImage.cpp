#include "BackgroundImage.h"

#include "BitmapName.h"
#include "ConsoleSettings.h"
#include "Dib.h"
#include "RecordReader.h"
#include "RecordWriter.h"

#include <algorithm>

bool CBackgroundImage::SetImage(const std::string& name)
{
    return SetBackgroundName(m_resolver, name, m_image, m_rectImage);
}

void CBackgroundImage::Draw(CDib& canvas, const ConsoleSettings& settings, int clientWidth, int clientHeight) const
{
    const CBitmapRef& image = m_bUseDefault ? settings.m_defaultBg : m_image;
    const bool transparent = m_bUseDefault ? settings.m_bDefaultBgTransparent : m_bTransparent;
    const CDib* dib = image.Get();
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
    return !loaded || SetImage(in.String(RecordField::kFrameBackground));
}

void CBackgroundImage::Write(CRecordWriter& out) const
{
    out.Color(m_crColor);
    out.Bool32(m_bUseDefault);
    out.Bool32(m_bTransparent);
    out.Bool32(m_image.IsHeld());
    if (m_image.IsHeld())
        out.String(RecordField::kFrameBackground, m_image.Name());
}
