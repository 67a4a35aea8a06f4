#include "model/ResourceArchive.h"

#include "platform/core/ByteOrder.h"
#include "model/ConsoleFrame.h"
#include "model/ConsoleSettings.h"
#include "imaging/Dib.h"
#include "platform/core/File.h"
#include "platform/core/FileException.h"
#include "model/FormatError.h"
#include "model/LinkObject.h"
#include "model/RecordTooLong.h"
#include "model/ResourceCatalog.h"
#include "platform/core/SafeFileWriter.h"
#include "platform/core/SoundOutput.h"
#include "model/SoundTable.h"
#include "model/UniqueNames.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <string_view>

namespace {

constexpr char kTrailer[3] = {'E', 'O', 'F'};

constexpr std::string_view kIdentification =
    "Ombrix Resource Archive VERSION *1.0*. Bitmaps and sounds of a console built with Ombrix Developer.";
static_assert(kIdentification.size() < std::size_t(CResourceArchive::kIdentificationSize),
              "the text and its ending zero fit the identification");

void AddOnce(CUniqueNames& names, bool on, const std::string& name)
{
    if (on)
        names.Add(name);
}

// A name cut to fit its header would never be found by the player.
void CheckEntryName(const std::string& name)
{
    static_assert(ArchiveEntry::kNameSize - 1 == kRecordNameLimit, "a name and its ending zero fill the field");
    if (name.size() > std::size_t(FieldLimit(RecordField::kArchiveEntryName)))
        throw CRecordTooLong(RecordField::kArchiveEntryName, name.size());
}

void WriteEntryHeader(CFile& out, std::int32_t type, std::int32_t length, const std::string& name)
{
    CheckEntryName(name);
    std::uint8_t header[ArchiveEntry::kHeaderSize] = {};
    StoreLe32(header, std::uint32_t(type));
    StoreLe32(header + 4, std::uint32_t(out.GetPosition() + ArchiveEntry::kHeaderSize));
    StoreLe32(header + 8, std::uint32_t(length));
    std::memcpy(header + 12, name.data(), name.size());
    out.Write(header, sizeof header);
}

// A source file the archive cannot take: which one, and why.
struct SourceRefused {
    Failure failure;
};

// Opens a source file of the archive; a name that is not a plain file (a
// folder, a device, a pipe, which would block the build) is refused with
// reason(). Opened without waiting, so that a pipe cannot hold it up.
template <typename Refuse>
void OpenSource(CFile& source, const std::string& name, const Refuse& refuse)
{
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw refuse(std::strerror(errno));
    source.Attach(fd, name);
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw refuse(std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        throw refuse("not a plain file");
}

// Writes the entry header of the checked source file and copies its bytes
// behind it. The header already holds the length: a file that changed
// meanwhile would leave the entries after it unreadable, so it is refused.
template <typename Refuse>
void CopyEntry(CFile& out, std::int32_t kind, CFile& source, std::uint64_t length, const std::string& name,
               const Refuse& refused)
{
    WriteEntryHeader(out, kind, std::int32_t(length), name);
    std::uint64_t copied = 0;
    try {
        copied = source.CopyTo(out, 0, length);
    } catch (const CFileException& e) {
        if (e.FileName() != name)
            throw;
        throw refused(e.Reason());
    }
    if (copied != length || source.GetLength() != length)
        throw refused("the file changed while it was copied");
}

// Copies the bitmap file of that name into the archive behind its entry
// header, once it has read as the player will read it from there: a file
// replaced since the designer loaded it (by anything at all) would fail the
// console's start. The copy is from the descriptor that was read, so what
// was read is what goes in. Raises SourceRefused, or CFileException when
// the archive cannot be written.
void CopyBitmap(CFile& out, const std::string& name)
{
    const auto refused = [&name](const std::string& reason) {
        return SourceRefused{failure::BitmapNotLoaded{name, reason}};
    };
    CFile source;
    std::uint64_t length = 0;
    try {
        OpenSource(source, name, refused);
        length = source.GetLength();
        if (length > std::uint64_t(INT32_MAX))
            throw refused("too large for an archive entry");
        if (!CDib::Readable(source, 0, std::int64_t(length)))
            throw refused({});
    } catch (const CFileException& e) {
        throw refused(e.Reason());
    }
    CopyEntry(out, ArchiveEntry::kBitmap, source, length, name, refused);
}

// Room a write of an archive keeps for the sounds it checks: a fresh
// megabyte for each would be a megabyte of new pages to clear and map.
struct WaveCheck {
    std::vector<std::uint8_t> bytes;
    const CSoundOutput& output;
};

// Copies the wave file of that name into the archive behind its entry
// header if the player can play it (as the check's output says), and
// puts nothing of it there otherwise: a project may name any file as a
// sound. The copy is from the descriptor that was read and checked.
// Raises SourceRefused, or CFileException when the archive cannot be
// written.
void CopyWave(CFile& out, const std::string& name, WaveCheck& check)
{
    const auto refused = [&name](const std::string& reason) {
        return SourceRefused{failure::WaveUnreadable{name, reason}};
    };
    CFile source;
    std::uint64_t length = 0;
    try {
        OpenSource(source, name, refused);
        length = source.GetLength();
        if (length > CSoundOutput::kMaxWaveBytes)
            throw refused("larger than a console's sound may be");
        check.bytes.resize(std::size_t(length));
        if (source.Read(check.bytes.data(), check.bytes.size()) != check.bytes.size())
            throw refused("the file changed while it was read");
    } catch (const CFileException& e) {
        throw refused(e.Reason());
    }
    if (!check.output.CanPlayWave(check.bytes))
        throw refused({});
    CopyEntry(out, ArchiveEntry::kWave, source, length, name, refused);
}

}  // namespace

const std::string& CResourceArchive::IdentificationText()
{
    static const std::string text(kIdentification);
    return text;
}

std::vector<std::string> CResourceArchive::CollectSoundNames(const ConsoleSettings& settings,
                                                             const std::vector<CConsoleFrame*>& frames)
{
    CUniqueNames names;
    CollectSoundNames(settings, frames, names);
    return names.TakeNames();
}

void CResourceArchive::CollectSoundNames(const ConsoleSettings& settings, const std::vector<CConsoleFrame*>& frames,
                                         CUniqueNames& names)
{
    AddOnce(names, settings.m_bStartupSound, settings.m_strStartupSound);
    for (CConsoleFrame* frame : frames) {
        AddOnce(names, frame->m_bHasSound, frame->m_strSound);
        for (CScreenObject* o : frame->Objects()) {
            if (o->GetType() != kLinkObject)
                continue;
            const auto* link = static_cast<const CLinkObject*>(o);
            AddOnce(names, link->m_bHasClickSound, link->m_strClickSound);
            AddOnce(names, link->m_bHasOverSound, link->m_strOverSound);
        }
    }
}

std::vector<Failure> CResourceArchive::WriteArchive(const std::string& path, CResourceCatalog& catalog,
                                                    const ConsoleSettings& settings,
                                                    const std::vector<CConsoleFrame*>& frames,
                                                    const CSoundOutput& output)
{
    const std::vector<std::string> sounds = CollectSoundNames(settings, frames);
    std::vector<std::string> bitmaps;
    for (const std::string& name : catalog.Names())
        bitmaps.push_back(name);
    // Every name fits before the file is begun.
    std::for_each(bitmaps.begin(), bitmaps.end(), CheckEntryName);
    std::for_each(sounds.begin(), sounds.end(), CheckEntryName);
    try {
        CSafeFileWriter out(path);
        std::uint8_t header[kHeaderSize] = {};
        std::memcpy(header, IdentificationText().data(), IdentificationText().size());
        StoreLe32(header + kIdentificationSize, std::uint32_t(bitmaps.size() + sounds.size()));
        out.Write(header, sizeof header);
        for (const std::string& name : bitmaps)
            CopyBitmap(out, name);
        WaveCheck check{{}, output};
        for (const std::string& name : sounds)
            CopyWave(out, name, check);
        out.Write(kTrailer, sizeof kTrailer);
        out.Commit();
        return {};
    } catch (const SourceRefused& refused) {
        // The file that was refused is the failure: the archive, never
        // committed, is gone with its writer.
        return {refused.failure};
    } catch (const CFileException& e) {
        return {failure::CannotWrite{path, e.Reason()}};
    }
}

bool CResourceArchive::ReadHeader(CFile& file, std::int32_t& entryCount)
{
    std::uint8_t header[kHeaderSize];
    if (file.Read(header, sizeof header) != sizeof header)
        return false;
    const char* text = reinterpret_cast<const char*>(header);
    if (std::string(text, strnlen(text, kIdentificationSize)) != IdentificationText())
        return false;
    entryCount = std::int32_t(LoadLe32(header + kIdentificationSize));
    return true;
}

ArchiveEntry CResourceArchive::ReadEntryHeader(CFile& file, std::uint64_t offset, std::uint64_t fileLength)
{
    std::uint8_t raw[ArchiveEntry::kHeaderSize];
    file.Seek(std::int64_t(offset), CFile::SeekFrom::Begin);
    if (file.Read(raw, sizeof raw) != sizeof raw)
        throw CFormatError("the archive ends inside an entry header", offset);
    ArchiveEntry entry;
    entry.headerOffset = offset;
    entry.type = std::int32_t(LoadLe32(raw));
    entry.dataOffset = std::int32_t(LoadLe32(raw + 4));
    entry.dataLength = std::int32_t(LoadLe32(raw + 8));
    const char* name = reinterpret_cast<const char*>(raw + 12);
    entry.name.assign(name, strnlen(name, ArchiveEntry::kNameSize));
    // The data must follow its header and lie within the file, so that the
    // walk always moves forward and never reads outside.
    const std::uint64_t start = std::uint64_t(std::uint32_t(entry.dataOffset));
    if (entry.dataOffset < 0 || entry.dataLength < 0 || start < offset + ArchiveEntry::kHeaderSize ||
        start + std::uint64_t(entry.dataLength) > fileLength)
        throw CFormatError("an archive entry whose data lies outside the file", offset);
    return entry;
}

std::uint64_t CResourceArchive::NextEntryOffset(const ArchiveEntry& entry)
{
    return std::uint64_t(entry.dataOffset) + std::uint64_t(entry.dataLength);
}

std::optional<Failure> CResourceArchive::LoadArchive(const std::string& path, CResourceCatalog& catalog,
                                                    CSoundTable& sounds)
{
    try {
        CFile file;
        if (file.Open(path, CFile::Mode::Read))
            return LoadArchive(file, catalog, sounds);
    } catch (const CFileException& e) {
        return failure::CannotRead{path, e.Reason()};
    }
    return failure::CannotOpen{path};
}

std::optional<Failure> CResourceArchive::LoadArchive(CFile& file, CResourceCatalog& catalog, CSoundTable& sounds)
{
    sounds.Clear();
    std::optional<Failure> failure = LoadEntries(file, catalog, sounds);
    if (failure) {
        // Nothing of a failed load stays behind.
        catalog.RemoveAll();
        sounds.Clear();
    }
    return failure;
}

std::optional<Failure> CResourceArchive::LoadEntries(CFile& file, CResourceCatalog& catalog, CSoundTable& sounds)
{
    const std::string& name = file.GetFilePath();
    try {
        std::int32_t count = 0;
        if (!ReadHeader(file, count))
            return failure::NotAnArchive{name};
        const std::uint64_t length = file.GetLength();
        std::uint64_t offset = kHeaderSize;
        for (std::int32_t i = 0; i < count; ++i) {
            const ArchiveEntry entry = ReadEntryHeader(file, offset, length);
            if (entry.type == ArchiveEntry::kBitmap) {
                auto dib = std::make_unique<CDib>();
                if (!dib->Read(file, entry.dataOffset, entry.dataLength))
                    return failure::ArchiveBitmapBad{entry.name};
                catalog.Add(entry.name, std::move(dib));
            } else if (entry.type == ArchiveEntry::kWave) {
                // Only where it lies: a sound is read when it is played.
                sounds.Add(file, entry);
            }
            offset = NextEntryOffset(entry);
        }
        return std::nullopt;
    } catch (const CFileException& e) {
        return failure::CannotRead{name, e.Reason()};
    } catch (const CFormatError& e) {
        // The failure's own account, without the offset that what() adds:
        // the messages put the offset in themselves.
        const auto* damage = std::get_if<failure::Damaged>(&e.GetFailure());
        return failure::Damaged{name, damage ? damage->what : e.what(), e.Offset()};
    }
}

bool CResourceArchive::ListNames(const std::string& path, std::vector<ArchiveEntry>& entries)
{
    entries.clear();
    try {
        CFile file;
        return file.Open(path, CFile::Mode::Read) && ListNames(file, entries);
    } catch (const CFileException&) {
        return false;
    }
}

bool CResourceArchive::ListNames(CFile& file, std::vector<ArchiveEntry>& entries)
{
    entries.clear();
    try {
        std::int32_t count = 0;
        if (!ReadHeader(file, count))
            return false;
        const std::uint64_t length = file.GetLength();
        std::uint64_t offset = kHeaderSize;
        for (std::int32_t i = 0; i < count; ++i) {
            entries.push_back(ReadEntryHeader(file, offset, length));
            offset = NextEntryOffset(entries.back());
        }
        return true;
    } catch (const CFileException&) {
    } catch (const CFormatError&) {
    }
    entries.clear();
    return false;
}
