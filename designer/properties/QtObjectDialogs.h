#pragma once

#include "platform/core/Color.h"
#include "model/ObjectProps.h"
#include "designer/properties/PropertyEditors.h"

#include <optional>

class QWidget;

namespace designer {

class CPropertyEnvironment;

// The image and text dialogs and the colour chooser, run modally over the
// window of parent: what the property-editor seam answers with in the
// program.
class CQtObjectDialogs {
public:
    // The image dialog for an image's record, or for a new image a record
    // with no file and an empty rectangle at the clicked point.
    static std::optional<ObjectProps> RunImageDialog(CPropertyEnvironment& env, const ObjectProps& initial, QWidget* parent);
    // The text dialog for a text object's record.
    static std::optional<TextDialogResult> RunTextDialog(CPropertyEnvironment& env, const ObjectProps& initial,
                                                         QWidget* parent);
    // The colour chooser, starting at initial.
    static std::optional<COLORREF> ChooseColor(CPropertyEnvironment& env, COLORREF initial, QWidget* parent);
};

}  // namespace designer
