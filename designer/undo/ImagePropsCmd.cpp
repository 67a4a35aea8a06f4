/*
 * Changes an image by swapping whole property records, and puts the earlier record back when the
 * fit is declined.
 */
#include "designer/undo/ImagePropsCmd.h"

#include "model/ImageObject.h"
#include "designer/undo/ObjectFitter.h"

namespace designer {

CImagePropsCmd::CImagePropsCmd(CObjectFitter& fitter, CImageObject& image, std::string imageFile, bool hasHilite,
                               std::string hiliteFile, bool transparent, POINT newTopLeft)
    : m_fitter(fitter), m_image(image)
{
    image.GetProps(m_before);
    const RECT& r = m_before.rect;
    m_after.type = kImageObject;
    // The old size moves to the new corner: 40 by 30 placed at (100, 50) gives (100, 50, 140, 80).
    m_after.rect = {newTopLeft.x, newTopLeft.y, newTopLeft.x + r.Width(), newTopLeft.y + r.Height()};
    m_after.imageFile = std::move(imageFile);
    m_after.hasHiliteImage = hasHilite;
    if (hasHilite)
        m_after.hiliteImageFile = std::move(hiliteFile);
    m_after.transparent = transparent;
}

bool CImagePropsCmd::Execute()
{
    m_image.SetProps(m_after);
    if (!m_fitter.FitObject(m_image)) {
        m_image.SetProps(m_before);
        return false;
    }
    return true;
}

bool CImagePropsCmd::Undo()
{
    // The fit may have changed the image since SetProps, so a declined undo returns to the
    // properties read now, not to m_after.
    ObjectProps present;
    m_image.GetProps(present);
    m_image.SetProps(m_before);
    if (!m_fitter.FitObject(m_image)) {
        m_image.SetProps(present);
        return false;
    }
    return true;
}

}  // namespace designer
