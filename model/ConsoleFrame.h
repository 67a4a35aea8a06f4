#pragma once

#include "model/BackgroundImage.h"
#include "model/FrameExtension.h"
#include "model/ProjectedRange.h"
#include "model/ScreenObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CLinkObject;
class CRecordReader;
class CRecordWriter;
class CResourceResolver;

// One window of a console: name, number, title, size, background, sound,
// and its objects from the topmost (the head) to the bottom one.
class CConsoleFrame {
public:
    CConsoleFrame(CResourceResolver& resolver, COLORREF backgroundColor = RGB(255, 255, 255));
    ~CConsoleFrame();
    CConsoleFrame(const CConsoleFrame&) = delete;
    CConsoleFrame& operator=(const CConsoleFrame&) = delete;

    // The objects top to bottom (Objects) and bottom to top (ObjectsBottomUp),
    // for range-for: each loop holds its own place, so a walk inside another
    // over the same frame (a paint overlay, a click clearing highlights)
    // leaves the outer one whole. Views over the list itself: no copy, no
    // allocation. Valid until objects are added or removed; a loop that
    // changes the list walks a copy of the pointers instead.
    auto Objects() const { return ObjectRange<ObjectList::const_iterator>(m_objects.begin(), m_objects.end()); }
    auto ObjectsBottomUp() const
    {
        return ObjectRange<ObjectList::const_reverse_iterator>(m_objects.rbegin(), m_objects.rend());
    }
    // The older walk with one position on the frame, shared by both
    // directions and by every caller; null at the end. It survives changes
    // of the list but not a second walk of the same frame: new code walks
    // Objects().
    CScreenObject* GetFirstObject() { return WalkTo(0); }
    CScreenObject* GetNextObject() { return m_nWalk == kNoWalk ? nullptr : WalkTo(m_nWalk + 1); }
    CScreenObject* GetLastObject() { return WalkTo(m_objects.empty() ? kNoWalk : m_objects.size() - 1); }
    CScreenObject* GetPrevObject() { return m_nWalk == kNoWalk || m_nWalk == 0 ? WalkTo(kNoWalk) : WalkTo(m_nWalk - 1); }
    int GetObjectCount() const { return int(m_objects.size()); }
    // The links, top to bottom, and the other objects (texts and images),
    // top to bottom: for walks over one kind only, as the player's at every
    // pointer move. Valid until objects are added or removed.
    const std::vector<CLinkObject*>& Links() const { return Index().links; }
    const std::vector<CScreenObject*>& ShownObjects() const { return Index().shown; }

    // On top of all others.
    void AddObject(std::unique_ptr<CScreenObject> object);
    // Below all others.
    void AppendObject(std::unique_ptr<CScreenObject> object);
    // Unlinks the object and hands it back (null when it is not in the list).
    std::unique_ptr<CScreenObject> RemoveObject(const CScreenObject* object);
    void BringToFront(const CScreenObject* object);
    void SendToBack(const CScreenObject* object);
    // Where object stands, 0 for the topmost; -1 when it is not in the list.
    int IndexOf(const CScreenObject* object) const;
    // Puts object at index (0: on top; past the end: at the bottom).
    void MoveObject(const CScreenObject* object, std::size_t index);
    // Puts the objects in the order given, top to bottom; false, with the
    // order unchanged, unless order holds each of the frame's objects once.
    bool Reorder(const std::vector<const CScreenObject*>& order);

    void SetTitle(const char* title) { m_strTitle = title ? title : ""; }
    void SetSoundFile(const char* name) { m_strSound = name ? name : ""; }
    void SetSize(int width, int height);

    // The largest width or height a frame read from a file may have: far
    // beyond what the frame sheet gives (2400 x 2600) and any screen, yet a
    // canvas of it still fits in memory. A larger or empty frame is damage.
    static constexpr std::int32_t kMaxSide = 16384;
    // Raise CFormatError at offset for a frame size outside 1 to kMaxSide,
    // and for a default size of new frames outside 0 (which the project
    // sheet allows) to kMaxSide.
    static void CheckSize(std::int32_t width, std::int32_t height, std::uint64_t offset);
    static void CheckDefaultSize(std::int32_t width, std::int32_t height, std::uint64_t offset);

    // The fields of the frame record before its objects, with its strings
    // held as Text (a view to write, a string to read into), and their one
    // description (see RecordWalk.h). A reading walk raises CFormatError
    // for a size outside 1 to kMaxSide before it reads on.
    template <typename Text>
    struct HeadFields {
        Text name;
        Text title;
        std::int32_t number = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
        bool soundOn = false;
        Text sound;
        CBackgroundImage::Fields<Text> background;
        std::int32_t objects = 0;
    };
    template <typename Walk, typename F>
    static void WalkHead(Walk& w, F& f)
    {
        w.String("name", RecordField::kFrameName, f.name);
        w.String("title", RecordField::kFrameTitle, f.title);
        w.Int("number", f.number);
        const std::uint64_t sizeAt = w.Offset();
        w.Int("width", f.width);
        w.Int("height", f.height);
        if constexpr (Walk::kReads)
            CheckSize(f.width, f.height, sizeAt);
        if (w.Flag("soundOn", f.soundOn))
            w.String("sound", RecordField::kFrameSound, f.sound);
        CBackgroundImage::WalkFields(w, f.background);
        w.Int("objectCount", f.objects);
    }

    // The frame record; false when its background bitmap cannot be found
    // (the frame is read all the same). Raises CFormatError for a size
    // outside 1 to kMaxSide, before the rest is read. Write raises
    // CRecordTooLong for a string its field cannot hold.
    bool Read(CRecordReader& in);
    void Write(CRecordWriter& out) const;
    // The same record in parts, for a document made in pieces: the fields
    // up to and with the object count, then the objects [first, last).
    void WriteHead(CRecordWriter& out) const;
    void WriteObjects(CRecordWriter& out, std::size_t first, std::size_t last) const;

    void SetExtension(std::unique_ptr<CFrameExtension> extension) { m_pExtension = std::move(extension); }
    CFrameExtension* GetExtension() const { return m_pExtension.get(); }
    CBackgroundImage& Background() { return *m_pBackground; }
    const CBackgroundImage& Background() const { return *m_pBackground; }

    std::string m_strName;
    std::int32_t m_nNumber = 0;
    std::string m_strTitle;
    std::int32_t m_nWidth = 0;
    std::int32_t m_nHeight = 0;
    bool m_bHasSound = false;
    std::string m_strSound;

private:
    static constexpr std::size_t kNoWalk = std::size_t(-1);
    // A type of its own rather than a function pointer, so the walks inline.
    struct PointerOf {
        CScreenObject* operator()(const std::unique_ptr<CScreenObject>& o) const { return o.get(); }
    };
    using ObjectList = std::vector<std::unique_ptr<CScreenObject>>;
    template <typename Iterator>
    using ObjectRange = CProjectedRange<Iterator, PointerOf>;

    std::unique_ptr<CScreenObject> ReadObject(CRecordReader& in);
    CScreenObject* WalkTo(std::size_t index)
    {
        m_nWalk = index < m_objects.size() ? index : kNoWalk;
        return m_nWalk == kNoWalk ? nullptr : m_objects[m_nWalk].get();
    }

    // The objects by kind, made again after any change of the list: every
    // change but reading goes through AddObject, AppendObject and
    // RemoveObject, which count it; reading only appends.
    struct KindIndex {
        std::uint64_t changes = ~std::uint64_t(0);
        std::size_t count = 0;
        std::vector<CLinkObject*> links;
        std::vector<CScreenObject*> shown;
    };
    const KindIndex& Index() const;

    CResourceResolver& m_resolver;
    std::unique_ptr<CBackgroundImage> m_pBackground;
    // Head (topmost) first. A frame holds a hundred objects or so: a vector
    // is the cheapest list to read into and to walk.
    ObjectList m_objects;
    std::size_t m_nWalk = kNoWalk;
    std::uint64_t m_nChanges = 0;
    mutable KindIndex m_index;
    std::unique_ptr<CFrameExtension> m_pExtension;
};
