/*
 * Answers property-editor requests by building a modal sheet or dialog over the given parent,
 * running it and turning the way it closed into a plain result. The frame, settings and link
 * sheets are local objects that live for one call, while image, text and colour requests go
 * straight on to CQtObjectDialogs. The environment held by this object is handed to each of them.
 */
#include "designer/properties/QtPropertyEditors.h"

#include "designer/properties/FrameProperties.h"
#include "designer/properties/LinkProperties.h"
#include "designer/properties/ProjectSettings.h"
#include "designer/properties/QtObjectDialogs.h"

namespace designer {

CQtPropertyEditors::CQtPropertyEditors(CPropertyEnvironment& env, std::function<std::vector<CConsoleFrame*>()> frames)
    : m_env(env), m_frames(std::move(frames))
{
}

bool CQtPropertyEditors::RunFrameSheet(CConsoleFrame& frame, const std::string& caption, QWidget* parent,
                                       int firstPage)
{
    CFrameProperties sheet(m_env, frame, caption, parent, firstPage);
    return sheet.exec() == QDialog::Accepted;
}

bool CQtPropertyEditors::RunProjectSettings(ConsoleSettings& settings, const std::string& caption, QWidget* parent,
                                            int firstPage)
{
    // The callback is run at each opening, so the sheet lists the frames as they are now and not
    // as they were when this object was made.
    CProjectSettings sheet(m_env, settings, m_frames(), caption, parent, firstPage);
    return sheet.exec() == QDialog::Accepted;
}

std::optional<ObjectProps> CQtPropertyEditors::RunImageDialog(const ObjectProps& initial, QWidget* parent)
{
    return CQtObjectDialogs::RunImageDialog(m_env, initial, parent);
}

std::optional<TextDialogResult> CQtPropertyEditors::RunTextDialog(const ObjectProps& initial, QWidget* parent)
{
    return CQtObjectDialogs::RunTextDialog(m_env, initial, parent);
}

std::optional<ObjectProps> CQtPropertyEditors::RunLinkSheet(const ObjectProps& initial, const std::string& caption,
                                                            QWidget* parent, int firstPage)
{
    CLinkProperties sheet(m_env, m_frames(), initial, caption, parent, firstPage);
    // An empty result means the sheet was not accepted, which keeps it apart from an accepted
    // record that holds only default values.
    if (sheet.exec() != QDialog::Accepted)
        return std::nullopt;
    // The result starts as a default record and not as a copy of initial, so it carries just what
    // the sheet writes into it.
    ObjectProps props;
    sheet.GetLinkProps(props);
    return props;
}

std::optional<COLORREF> CQtPropertyEditors::ChooseColor(COLORREF initial, QWidget* parent)
{
    return CQtObjectDialogs::ChooseColor(m_env, initial, parent);
}

}  // namespace designer
