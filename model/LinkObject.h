#pragma once

#include "model/ScreenObject.h"

#include <cstdint>
#include <string>

// An invisible rectangle that reacts to the pointer: it highlights what
// lies under it, shows its cursor, plays its sounds and runs its command.
class CLinkObject : public CScreenObject {
public:
    CLinkObject() : CScreenObject(kLinkObject) {}
    explicit CLinkObject(const ObjectProps& props);

    void Write(CRecordWriter& out) const override;
    void Read(CRecordReader& in) override;
    std::unique_ptr<CScreenObject> Clone() const override;
    // The designer's outline of the link; the runtime never draws links.
    void Draw(CDrawingContext& dc, CDib& canvas, const DrawOptions& options) override;
    void SetProps(const ObjectProps& props) override;
    void GetProps(ObjectProps& props) const override;

    // The numbers and flags first, the strings after: packed together they
    // take a cache line less every other link (a document holds thousands).
    std::int32_t m_nCommand = kQuit;
    std::int32_t m_nAction = kActionHide;
    std::int32_t m_nFrame = 0;
    std::int32_t m_nCursor = kCursorArrow;
    bool m_bTrackSecondWindow = false;
    bool m_bHasOverSound = false;
    bool m_bHasClickSound = false;
    std::string m_strTarget;
    std::string m_strFirstTitle;  // reserved: kept as read, never used
    std::string m_strSecondTitle;
    std::string m_strCommandLine;
    std::string m_strURL;
    std::string m_strOverSound;
    std::string m_strClickSound;

    // Reads a link record after its type code as Read does, keeping
    // nothing (scratch holds each string): it raises what Read raises.
    static void Check(CRecordReader& in, std::string& scratch);

private:
    struct Layout;
};
