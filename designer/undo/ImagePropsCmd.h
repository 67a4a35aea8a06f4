#pragma once

#include "platform/core/Geometry.h"
#include "model/ObjectProps.h"
#include "designer/undo/UndoCommand.h"

#include <string>

class CImageObject;

namespace designer {

class CObjectFitter;

// New bitmaps, transparency and place of an image from its properties
// dialog. A new bitmap may be larger than the window: each direction is
// fitted, and a declined fit restores what was there.
class CImagePropsCmd : public CUndoCommand {
public:
    // The properties before are the image's present ones; it keeps its
    // width and height until the new bitmap is loaded.
    CImagePropsCmd(CObjectFitter& fitter, CImageObject& image, std::string imageFile, bool hasHilite,
                   std::string hiliteFile, bool transparent, POINT newTopLeft);

    bool Execute() override;
    bool Undo() override;

private:
    CObjectFitter& m_fitter;
    CImageObject& m_image;
    ObjectProps m_before;
    ObjectProps m_after;
};

}  // namespace designer
