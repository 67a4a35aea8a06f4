/*
 * Declares the Qt implementation of the property-editor interface, through which callers open the
 * sheets and dialogs without including their headers. It keeps no editing state between calls,
 * only the environment and a source of frames.
 */
#pragma once

#include "designer/properties/PropertyEditors.h"

#include <functional>
#include <vector>

namespace designer {

class CPropertyEnvironment;

// The program's property editors: the Qt dialogs and sheets.
class CQtPropertyEditors : public CPropertyEditors {
public:
    // frames gives the project's frames in order (the sheets list them).
    CQtPropertyEditors(CPropertyEnvironment& env, std::function<std::vector<CConsoleFrame*>()> frames);

    // True when the sheet was accepted.
    bool RunFrameSheet(CConsoleFrame& frame, const std::string& caption, QWidget* parent, int firstPage) override;
    bool RunProjectSettings(ConsoleSettings& settings, const std::string& caption, QWidget* parent,
                            int firstPage) override;
    std::optional<ObjectProps> RunImageDialog(const ObjectProps& initial, QWidget* parent) override;
    std::optional<TextDialogResult> RunTextDialog(const ObjectProps& initial, QWidget* parent) override;
    // Holds a value only when the sheet was accepted.
    std::optional<ObjectProps> RunLinkSheet(const ObjectProps& initial, const std::string& caption, QWidget* parent,
                                            int firstPage) override;
    std::optional<COLORREF> ChooseColor(COLORREF initial, QWidget* parent) override;

private:
    // Held by reference, so the environment has to outlive this object.
    CPropertyEnvironment& m_env;
    // Asked anew for each sheet that lists frames; the vector carries plain pointers, which this
    // class does not delete.
    std::function<std::vector<CConsoleFrame*>()> m_frames;
};

}  // namespace designer
