#include "model/BackgroundImage.h"

#include "model/BitmapName.h"
#include "model/ConsoleSettings.h"
#include "imaging/Dib.h"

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

CBackgroundImage::Fields<std::string_view> CBackgroundImage::GetFields() const
{
    return {m_crColor, m_bUseDefault, m_bTransparent, {m_image.IsHeld(), m_image.Name()}};
}

bool CBackgroundImage::SetFields(Fields<std::string>&& fields)
{
    m_crColor = fields.color;
    m_bUseDefault = fields.useDefault;
    m_bTransparent = fields.transparent;
    return !fields.image.loaded || SetImage(fields.image.name);
}
