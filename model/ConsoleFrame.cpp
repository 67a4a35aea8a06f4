#include "model/ConsoleFrame.h"

#include "model/FormatError.h"
#include "model/ImageObject.h"
#include "model/LinkObject.h"
#include "model/RecordReader.h"
#include "model/RecordWriter.h"
#include "model/TextObject.h"

#include <algorithm>
#include <string>
#include <unordered_map>

CConsoleFrame::CConsoleFrame(CResourceResolver& resolver, COLORREF backgroundColor)
    : m_resolver(resolver), m_pBackground(std::make_unique<CBackgroundImage>(resolver, backgroundColor))
{
}

CConsoleFrame::~CConsoleFrame()
{
    // The designer's part goes first: its windows may still show the objects.
    m_pExtension.reset();
    // The objects go in order, each one's memory asked for a few objects
    // ahead: a frame closed long after it was read has left the caches, and
    // one object after another would each wait for memory in turn.
    constexpr std::size_t kAhead = 8;
    const std::size_t count = m_objects.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) {
            const char* ahead = reinterpret_cast<const char*>(m_objects[i + kAhead].get());
            __builtin_prefetch(ahead, 1);
            __builtin_prefetch(ahead + 64, 1);
        }
        m_objects[i].reset();
    }
}

const CConsoleFrame::KindIndex& CConsoleFrame::Index() const
{
    if (m_index.changes == m_nChanges && m_index.count == m_objects.size())
        return m_index;
    m_index.links.clear();
    m_index.shown.clear();
    for (const auto& o : m_objects) {
        if (o->GetType() == kLinkObject)
            m_index.links.push_back(static_cast<CLinkObject*>(o.get()));
        else
            m_index.shown.push_back(o.get());
    }
    m_index.changes = m_nChanges;
    m_index.count = m_objects.size();
    return m_index;
}

void CConsoleFrame::AddObject(std::unique_ptr<CScreenObject> object)
{
    ++m_nChanges;
    m_objects.insert(m_objects.begin(), std::move(object));
    if (m_nWalk != kNoWalk)
        ++m_nWalk;  // the walk stays on the object it was on
}

void CConsoleFrame::AppendObject(std::unique_ptr<CScreenObject> object)
{
    ++m_nChanges;
    m_objects.push_back(std::move(object));
}

std::unique_ptr<CScreenObject> CConsoleFrame::RemoveObject(const CScreenObject* object)
{
    const auto it = std::find_if(m_objects.begin(), m_objects.end(), [&](const auto& o) { return o.get() == object; });
    if (it == m_objects.end())
        return nullptr;
    const std::size_t index = std::size_t(it - m_objects.begin());
    if (m_nWalk == index)
        m_nWalk = kNoWalk;  // a walk cannot go on past a removed object
    else if (m_nWalk != kNoWalk && m_nWalk > index)
        --m_nWalk;
    std::unique_ptr<CScreenObject> removed = std::move(*it);
    m_objects.erase(it);
    ++m_nChanges;
    return removed;
}

void CConsoleFrame::BringToFront(const CScreenObject* object)
{
    if (auto removed = RemoveObject(object))
        AddObject(std::move(removed));
}

void CConsoleFrame::SendToBack(const CScreenObject* object)
{
    if (auto removed = RemoveObject(object))
        AppendObject(std::move(removed));
}

int CConsoleFrame::IndexOf(const CScreenObject* object) const
{
    const auto it = std::find_if(m_objects.begin(), m_objects.end(), [&](const auto& o) { return o.get() == object; });
    return it == m_objects.end() ? -1 : int(it - m_objects.begin());
}

void CConsoleFrame::MoveObject(const CScreenObject* object, std::size_t index)
{
    std::unique_ptr<CScreenObject> removed = RemoveObject(object);
    if (!removed)
        return;
    index = std::min(index, m_objects.size());
    if (m_nWalk != kNoWalk && m_nWalk >= index)
        ++m_nWalk;  // the walk stays on the object it was on
    m_objects.insert(m_objects.begin() + std::ptrdiff_t(index), std::move(removed));
    ++m_nChanges;
}

bool CConsoleFrame::Reorder(const std::vector<const CScreenObject*>& order)
{
    if (order.size() != m_objects.size())
        return false;
    // Each object's place in the new order: one pass, however many objects.
    std::unordered_map<const CScreenObject*, std::size_t> place;
    place.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        if (!place.emplace(order[i], i).second)
            return false;
    // Every object checked before any moves: a refused order leaves the list whole.
    for (const auto& o : m_objects)
        if (!place.contains(o.get()))
            return false;
    ObjectList reordered(m_objects.size());
    for (auto& o : m_objects)
        reordered[place[o.get()]] = std::move(o);
    m_objects = std::move(reordered);
    m_nWalk = kNoWalk;  // a walk's place means nothing in another order
    ++m_nChanges;
    return true;
}

void CConsoleFrame::SetSize(int width, int height)
{
    m_nWidth = width;
    m_nHeight = height;
}

namespace {

void CheckSides(const char* what, std::int32_t smallest, std::int32_t width, std::int32_t height, std::uint64_t offset)
{
    if (width < smallest || width > CConsoleFrame::kMaxSide || height < smallest || height > CConsoleFrame::kMaxSide)
        throw CFormatError(std::string(what) + std::to_string(width) + " x " + std::to_string(height) +
                               " pixels, outside " + std::to_string(smallest) + " to " +
                               std::to_string(CConsoleFrame::kMaxSide),
                           offset);
}

}  // namespace

// Every program makes a window or a canvas of a frame's size: a size no
// frame can have would ask for gigabytes, or for no window at all.
void CConsoleFrame::CheckSize(std::int32_t width, std::int32_t height, std::uint64_t offset)
{
    CheckSides("a frame of ", 1, width, height, offset);
}

void CConsoleFrame::CheckDefaultSize(std::int32_t width, std::int32_t height, std::uint64_t offset)
{
    CheckSides("a default frame size of ", 0, width, height, offset);
}

bool CConsoleFrame::Read(CRecordReader& in)
{
    HeadFields<std::string> head;
    CWalkReader walk(in);
    WalkHead(walk, head);
    m_strName = std::move(head.name);
    m_strTitle = std::move(head.title);
    m_nNumber = head.number;
    m_nWidth = head.width;
    m_nHeight = head.height;
    m_bHasSound = head.soundOn;
    if (m_bHasSound)
        m_strSound = std::move(head.sound);
    // The bitmap is looked up once the whole head is read.
    m_pBackground = std::make_unique<CBackgroundImage>(m_resolver, RGB(255, 255, 255));
    const bool backgroundFound = m_pBackground->SetFields(std::move(head.background));
    // Each object record takes at least its type code: a count larger than
    // the file runs into its end, and room is made only for as many
    // objects as the rest of the file can hold.
    const std::int32_t count = head.objects;
    if (count > 0)
        m_objects.reserve(m_objects.size() + std::size_t(std::min<std::uint64_t>(std::uint64_t(count), in.Remaining() / 4)));
    for (std::int32_t i = 0; i < count; ++i)
        m_objects.push_back(ReadObject(in));
    return backgroundFound;
}

std::unique_ptr<CScreenObject> CConsoleFrame::ReadObject(CRecordReader& in)
{
    const std::uint64_t at = in.Offset();
    std::unique_ptr<CScreenObject> object;
    switch (const std::int32_t type = in.Int32()) {
    case kTextObject: object = std::make_unique<CTextObject>(); break;
    case kLinkObject: object = std::make_unique<CLinkObject>(); break;
    case kImageObject: object = std::make_unique<CImageObject>(m_resolver); break;
    default: throw CFormatError("an object of unknown type " + std::to_string(type), at);
    }
    object->Read(in);
    return object;
}

void CConsoleFrame::Write(CRecordWriter& out) const
{
    WriteHead(out);
    WriteObjects(out, 0, m_objects.size());
}

void CConsoleFrame::WriteHead(CRecordWriter& out) const
{
    HeadFields<std::string_view> head{m_strName,  m_strTitle, m_nNumber, m_nWidth,
                                      m_nHeight,  m_bHasSound, m_strSound, m_pBackground->GetFields(),
                                      std::int32_t(m_objects.size())};
    CWalkWriter walk(out);
    WalkHead(walk, head);
}

void CConsoleFrame::WriteObjects(CRecordWriter& out, std::size_t first, std::size_t last) const
{
    // A save comes long after the objects were last touched: each one's
    // memory is asked for a few objects ahead, every line a record is
    // written from (a link's strings lie across five), so that the
    // objects do not wait for memory one after another.
    constexpr std::size_t kAhead = 8;
    constexpr std::size_t kReach = 320;
    for (std::size_t i = first; i < last; ++i) {
        if (i + kAhead < last) {
            const char* ahead = reinterpret_cast<const char*>(m_objects[i + kAhead].get());
            for (std::size_t line = 0; line < kReach; line += 64)
                __builtin_prefetch(ahead + line);
        }
        m_objects[i]->Write(out);
    }
}
