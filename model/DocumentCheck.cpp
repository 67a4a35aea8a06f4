#include "DocumentCheck.h"

#include "ConsoleFrame.h"
#include "DocumentFormat.h"
#include "LinkObject.h"
#include "ObjectCodes.h"
#include "RecordReader.h"
#include "TextObject.h"

#include <cstring>
#include <string>

namespace {

// The fields of each record in the order the readers take them, each read
// as they read it, so that a damaged one is refused at the same byte.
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
    void String(RecordField field) { m_in.String(field, m_string); }
    void StringIf(RecordField field)
    {
        if (m_in.Int32())
            String(field);
    }
    void Ints(int count)
    {
        for (int i = 0; i < count; ++i)
            m_in.Int32();
    }

    void Settings()
    {
        String(RecordField::kDefaultTitle);
        Ints(3);  // system menu, title bar, client edge
        StringIf(RecordField::kStartupSound);
        m_in.LogFont();
        Ints(3);  // colours
        StringIf(RecordField::kDefaultBackground);
        Ints(1);  // transparent
        for (const RecordField field : {RecordField::kBuildFolder, RecordField::kArchivePath,
                                        RecordField::kProgramFolder, RecordField::kProgramName,
                                        RecordField::kDataFilePath})
            String(field);
    }

    void Frame()
    {
        String(RecordField::kFrameName);
        String(RecordField::kFrameTitle);
        Ints(1);  // number
        const std::uint64_t sizeAt = m_in.Offset();
        const std::int32_t width = m_in.Int32();
        const std::int32_t height = m_in.Int32();
        CConsoleFrame::CheckSize(width, height, sizeAt);
        StringIf(RecordField::kFrameSound);
        Ints(3);  // colour, default, transparent
        StringIf(RecordField::kFrameBackground);
        for (std::int32_t i = 0, objects = m_in.Int32(); i < objects; ++i)
            Object();
    }

    void Object()
    {
        const std::uint64_t at = m_in.Offset();
        switch (const std::int32_t type = m_in.Int32()) {
        case kTextObject: CTextObject::Check(m_in, m_string); break;
        case kImageObject:
            Ints(1);  // transparent
            if (m_in.Int32()) {
                String(RecordField::kImage);
                Ints(2);  // left, top
            }
            {
                const bool hilite = m_in.Int32() != 0;
                Ints(1);  // has a highlight
                if (hilite)
                    String(RecordField::kHiliteImage);
            }
            break;
        case kLinkObject: CLinkObject::Check(m_in, m_string); break;
        default: throw CFormatError("an object of unknown type " + std::to_string(type), at);
        }
    }

    CRecordReader m_in;
    std::string m_string;  // each string read, its room used again
};

}  // namespace

std::int16_t CDocumentCheck::Check(std::span<const std::uint8_t> bytes)
{
    return CChecker(bytes).Document();
}
