#include "LinkObject.h"

#include "DrawingContext.h"
#include "ObjectProps.h"
#include "RecordReader.h"
#include "RecordWriter.h"
#include "RectTracker.h"
#include "WholeRecord.h"

CLinkObject::CLinkObject(const ObjectProps& props) : CLinkObject()
{
    SetProps(props);
}

namespace {
// A link record's size with every string empty: command, action, cursor,
// seven string counts, three flags, frame and rectangle.
constexpr std::size_t kFixedRecordSize = 3 * 4 + 7 * 4 + 3 * 4 + 4 + 16;
}  // namespace

void CLinkObject::Write(CRecordWriter& out) const
{
    using F = RecordField;
    if (!CRecordWriter::Fits(F::kLinkTarget, m_strTarget) || !CRecordWriter::Fits(F::kLinkFirstTitle, m_strFirstTitle) ||
        !CRecordWriter::Fits(F::kLinkSecondTitle, m_strSecondTitle) ||
        !CRecordWriter::Fits(F::kLinkCommandLine, m_strCommandLine) || !CRecordWriter::Fits(F::kLinkUrl, m_strURL) ||
        !CRecordWriter::Fits(F::kLinkOverSound, m_strOverSound) ||
        !CRecordWriter::Fits(F::kLinkClickSound, m_strClickSound) ||
        out.StoresAsPath(F::kLinkOverSound, m_strOverSound) || out.StoresAsPath(F::kLinkClickSound, m_strClickSound))
        return WriteFieldByField(out);
    const std::size_t strings = m_strTarget.size() + m_strFirstTitle.size() + m_strSecondTitle.size() +
                                m_strCommandLine.size() + m_strURL.size() + m_strOverSound.size() +
                                m_strClickSound.size();
    CRecordWriter::Record r = out.Whole(4 + kFixedRecordSize + strings);
    r.Int32(kLinkObject);
    r.Int32(m_nCommand);
    r.Int32(m_nAction);
    r.Int32(m_nCursor);
    r.String(m_strTarget);
    r.Bool32(m_bTrackSecondWindow);
    r.String(m_strFirstTitle);
    r.String(m_strSecondTitle);
    r.String(m_strCommandLine);
    r.String(m_strURL);
    r.Bool32(m_bHasOverSound);
    r.String(m_strOverSound);
    r.Bool32(m_bHasClickSound);
    r.String(m_strClickSound);
    r.Int32(m_nFrame);
    r.Rect(m_rect);
}

void CLinkObject::WriteFieldByField(CRecordWriter& out) const
{
    out.Int32(kLinkObject);
    out.Int32(m_nCommand);
    out.Int32(m_nAction);
    out.Int32(m_nCursor);
    out.String(RecordField::kLinkTarget, m_strTarget);
    out.Bool32(m_bTrackSecondWindow);
    out.String(RecordField::kLinkFirstTitle, m_strFirstTitle);
    out.String(RecordField::kLinkSecondTitle, m_strSecondTitle);
    out.String(RecordField::kLinkCommandLine, m_strCommandLine);
    out.String(RecordField::kLinkUrl, m_strURL);
    out.Bool32(m_bHasOverSound);
    out.String(RecordField::kLinkOverSound, m_strOverSound);
    out.Bool32(m_bHasClickSound);
    out.String(RecordField::kLinkClickSound, m_strClickSound);
    out.Int32(m_nFrame);
    out.Rect(m_rect);
}

void CLinkObject::Read(CRecordReader& in)
{
    // In the order of ReadFieldByField, which reads a record that is not
    // whole and says where.
    CWholeRecord r(in, kFixedRecordSize);
    if (r.Ok()) {
        m_nCommand = r.Int32();
        m_nAction = r.Int32();
        m_nCursor = r.Int32();
        CRecordReader::Store(m_strTarget, r.String(RecordField::kLinkTarget));
        m_bTrackSecondWindow = r.Bool32();
        CRecordReader::Store(m_strFirstTitle, r.String(RecordField::kLinkFirstTitle));
        CRecordReader::Store(m_strSecondTitle, r.String(RecordField::kLinkSecondTitle));
        CRecordReader::Store(m_strCommandLine, r.String(RecordField::kLinkCommandLine));
        CRecordReader::Store(m_strURL, r.String(RecordField::kLinkUrl));
        m_bHasOverSound = r.Bool32();
        CRecordReader::Store(m_strOverSound, r.String(RecordField::kLinkOverSound));
        m_bHasClickSound = r.Bool32();
        CRecordReader::Store(m_strClickSound, r.String(RecordField::kLinkClickSound));
        m_nFrame = r.Int32();
        m_rect = r.Rect();
        if (r.Ok()) {
            in.Skip(r.Size());
            in.ExpandPath(RecordField::kLinkOverSound, m_strOverSound);
            in.ExpandPath(RecordField::kLinkClickSound, m_strClickSound);
            return;
        }
    }
    ReadFieldByField(in);
}

void CLinkObject::ReadFieldByField(CRecordReader& in)
{
    m_nCommand = in.Int32();
    m_nAction = in.Int32();
    m_nCursor = in.Int32();
    in.String(RecordField::kLinkTarget, m_strTarget);
    m_bTrackSecondWindow = in.Bool32();
    in.String(RecordField::kLinkFirstTitle, m_strFirstTitle);
    in.String(RecordField::kLinkSecondTitle, m_strSecondTitle);
    in.String(RecordField::kLinkCommandLine, m_strCommandLine);
    in.String(RecordField::kLinkUrl, m_strURL);
    m_bHasOverSound = in.Bool32();
    in.String(RecordField::kLinkOverSound, m_strOverSound);
    m_bHasClickSound = in.Bool32();
    in.String(RecordField::kLinkClickSound, m_strClickSound);
    m_nFrame = in.Int32();
    m_rect = in.Rect();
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
