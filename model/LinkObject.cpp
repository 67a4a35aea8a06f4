#include "model/LinkObject.h"

#include "platform/core/DrawingContext.h"
#include "model/ObjectProps.h"
#include "model/RecordLayout.h"
#include "platform/core/RectTracker.h"

CLinkObject::CLinkObject(const ObjectProps& props) : CLinkObject()
{
    SetProps(props);
}

// The link record after its type code, in file order.
struct CLinkObject::Layout {
    using F = RecordField;
    using Fields = CRecordLayout<
        CInt32Field<&CLinkObject::m_nCommand>, CInt32Field<&CLinkObject::m_nAction>,
        CInt32Field<&CLinkObject::m_nCursor>, CStringField<F::kLinkTarget, &CLinkObject::m_strTarget>,
        CInt32Field<&CLinkObject::m_bTrackSecondWindow>,
        CStringField<F::kLinkFirstTitle, &CLinkObject::m_strFirstTitle>,
        CStringField<F::kLinkSecondTitle, &CLinkObject::m_strSecondTitle>,
        CStringField<F::kLinkCommandLine, &CLinkObject::m_strCommandLine>,
        CStringField<F::kLinkUrl, &CLinkObject::m_strURL>, CInt32Field<&CLinkObject::m_bHasOverSound>,
        CStringField<F::kLinkOverSound, &CLinkObject::m_strOverSound>,
        CInt32Field<&CLinkObject::m_bHasClickSound>,
        CStringField<F::kLinkClickSound, &CLinkObject::m_strClickSound>, CInt32Field<&CLinkObject::m_nFrame>,
        CRectField<&CLinkObject::m_rect>>;
};

void CLinkObject::Write(CRecordWriter& out) const
{
    Layout::Fields::Write(out, kLinkObject, *this);
}

void CLinkObject::Read(CRecordReader& in)
{
    Layout::Fields::Read(in, *this);
}

void CLinkObject::Check(CRecordReader& in, std::string& scratch)
{
    Layout::Fields::Check(in, scratch);
}

std::unique_ptr<CScreenObject> CLinkObject::Clone() const
{
    // Only what belongs to the current command travels with a copy.
    ObjectProps props;
    GetProps(props);
    return std::make_unique<CLinkObject>(props);
}

void CLinkObject::Draw(CDrawingContext& dc, CDib&, const DrawOptions& options)
{
    if (m_rect.IsEmpty())
        return;
    unsigned style = m_bHighlighted ? CRectTracker::hatchedBorder : CRectTracker::solidLine;
    if (options.shadeLinks)
        style |= CRectTracker::hatchInside;
    CRectTracker(m_rect, style).Draw(dc);
}

void CLinkObject::SetProps(const ObjectProps& p)
{
    if (p.type != kLinkObject)
        return;
    m_rect = p.rect;
    m_nCommand = p.command;
    m_nCursor = p.cursor;
    m_nAction = p.action;
    m_bHasOverSound = p.hasOverSound;
    if (m_bHasOverSound)
        m_strOverSound = p.overSound;
    m_bHasClickSound = p.hasClickSound;
    if (m_bHasClickSound)
        m_strClickSound = p.clickSound;
    switch (m_nCommand) {
    case kJumpToFrame: m_nFrame = p.frame; break;
    case kWebHyperlink: m_strURL = p.url; break;
    case kOpenDocument:
    case kExploreFolder: m_strTarget = p.target; break;
    case kLaunchApplication:
        m_bTrackSecondWindow = p.trackSecondWindow;
        if (m_bTrackSecondWindow)
            m_strSecondTitle = p.secondTitle;
        m_strTarget = p.target;
        m_strCommandLine = p.commandLine;
        break;
    default: break;
    }
}

void CLinkObject::GetProps(ObjectProps& p) const
{
    p.type = kLinkObject;
    p.rect = m_rect;
    p.command = m_nCommand;
    p.cursor = m_nCursor;
    p.action = m_nAction;
    p.hasOverSound = m_bHasOverSound;
    if (m_bHasOverSound)
        p.overSound = m_strOverSound;
    p.hasClickSound = m_bHasClickSound;
    if (m_bHasClickSound)
        p.clickSound = m_strClickSound;
    switch (m_nCommand) {
    case kJumpToFrame: p.frame = m_nFrame; break;
    case kWebHyperlink: p.url = m_strURL; break;
    case kOpenDocument:
    case kExploreFolder: p.target = m_strTarget; break;
    case kLaunchApplication:
        p.trackSecondWindow = m_bTrackSecondWindow;
        if (m_bTrackSecondWindow)
            p.secondTitle = m_strSecondTitle;
        p.target = m_strTarget;
        p.commandLine = m_strCommandLine;
        break;
    default: break;
    }
}
