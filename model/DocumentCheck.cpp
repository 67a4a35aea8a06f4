#include "model/DocumentCheck.h"

#include "model/ConsoleFrame.h"
#include "model/ConsoleSettings.h"
#include "model/DocumentFormat.h"
#include "model/ImageObject.h"
#include "model/LinkObject.h"
#include "model/ObjectCodes.h"
#include "model/RecordReader.h"
#include "model/RecordWalk.h"
#include "model/TextObject.h"

#include <cstring>
#include <string>

namespace {

// The fields of each record in the order the readers take them, each read
// as they read it (the records' own walks and checks, which look up no
// bitmap), so that a damaged one is refused at the same byte.
class CChecker {
public:
    explicit CChecker(std::span<const std::uint8_t> bytes) : m_in(bytes) {}

    std::int16_t Document()
    {
        if (m_in.Remaining() < CDocumentFormat::kHeaderSize)
            throw CHeaderMismatch();
        const char* header = reinterpret_cast<const char*>(m_in.Take(CDocumentFormat::kHeaderSize));
        if (std::string_view(header, strnlen(header, CDocumentFormat::kHeaderSize)) != CDocumentFormat::HeaderText())
            throw CHeaderMismatch();
        Settings();
        const std::uint64_t defaultSizeAt = m_in.Offset();
        const std::int32_t defaultWidth = m_in.Int32();
        const std::int32_t defaultHeight = m_in.Int32();
        CConsoleFrame::CheckDefaultSize(defaultWidth, defaultHeight, defaultSizeAt);
        for (std::int32_t i = 0, frames = m_in.Int32(); i < frames; ++i)
            Frame();
        return m_in.Int16();
    }

private:
    void Settings()
    {
        CWalkReader walk(m_in);
        ConsoleSettings::WalkFields(walk, m_settings, m_defaultBg);
    }

    void Frame()
    {
        CWalkReader walk(m_in);
        CConsoleFrame::WalkHead(walk, m_head);
        for (std::int32_t i = 0; i < m_head.objects; ++i)
            Object();
    }

    void Object()
    {
        const std::uint64_t at = m_in.Offset();
        switch (const std::int32_t type = m_in.Int32()) {
        case kTextObject: CTextObject::Check(m_in, m_string); break;
        case kImageObject: {
            CWalkReader walk(m_in);
            CImageObject::WalkFields(walk, m_image);
            break;
        }
        case kLinkObject: CLinkObject::Check(m_in, m_string); break;
        default: throw CFormatError("an object of unknown type " + std::to_string(type), at);
        }
    }

    CRecordReader m_in;
    // What each record is read into, its strings' room used again.
    std::string m_string;
    ConsoleSettings m_settings;
    CNamedBitmap<std::string> m_defaultBg;
    CConsoleFrame::HeadFields<std::string> m_head;
    CImageObject::Fields<std::string> m_image;
};

}  // namespace

std::int16_t CDocumentCheck::Check(std::span<const std::uint8_t> bytes)
{
    return CChecker(bytes).Document();
}
