#pragma once

#include "model/ArchiveEntry.h"
#include "model/Failure.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CConsoleFrame;
class CFile;
class CResourceCatalog;
class CSoundOutput;
class CSoundTable;
class CUniqueNames;
struct ConsoleSettings;

// The resource archive: every bitmap and wave file of a console, copied
// whole behind a 256-byte identification and an entry count, each behind
// a 268-byte entry header, and "EOF" at the end.
class CResourceArchive {
public:
    static constexpr int kIdentificationSize = 256;
    static constexpr int kHeaderSize = kIdentificationSize + 4;
    static constexpr int kCopyBufferSize = 16384;

    // "Ombrix Resource Archive VERSION *1.0*." and our notice: part of the
    // format, the same in every writer and reader.
    static const std::string& IdentificationText();

    // The wave files a build stores, in order: the startup sound, then per
    // frame its sound and per link (top to bottom) the click sound and the
    // mouse-over sound; only those switched on, each exact name once.
    static std::vector<std::string> CollectSoundNames(const ConsoleSettings& settings,
                                                      const std::vector<CConsoleFrame*>& frames);
    // The same, added to names.
    static void CollectSoundNames(const ConsoleSettings& settings, const std::vector<CConsoleFrame*>& frames,
                                  CUniqueNames& names);

    // Writes the archive of a build: the catalog's bitmaps, then the sounds,
    // each file only once it has read as the player reads it (a bitmap as
    // CDib reads it, a sound as output would play it). A failure
    // leaves the file that was at path as it was. Returns nothing on
    // success; else its one failure: BitmapNotLoaded {name, reason} or
    // WaveUnreadable {name, reason} for a file refused (the reason is the
    // system's, or empty when the file is not a bitmap or a wave the player
    // can play), CannotWrite {path, reason} when the archive could not be
    // written. A name longer than an entry holds raises CRecordTooLong
    // before anything is written.
    static std::vector<Failure> WriteArchive(const std::string& path, CResourceCatalog& catalog,
                                             const ConsoleSettings& settings,
                                             const std::vector<CConsoleFrame*>& frames, const CSoundOutput& output);

    // The runtime's start-up load: bitmaps into the catalog, the places of
    // the waves into the sound table (which plays them from the file).
    // Nothing on success; else CannotOpen {file}, CannotRead {file, reason},
    // NotAnArchive {file}, Damaged {file, what, offset} or ArchiveBitmapBad
    // {entry name}, and the catalog and the table are left empty.
    static std::optional<Failure> LoadArchive(const std::string& path, CResourceCatalog& catalog,
                                              CSoundTable& sounds);
    static std::optional<Failure> LoadArchive(CFile& file, CResourceCatalog& catalog, CSoundTable& sounds);

    // Every entry of the archive at path; false when it is not an archive or
    // is damaged.
    static bool ListNames(const std::string& path, std::vector<ArchiveEntry>& entries);
    static bool ListNames(CFile& file, std::vector<ArchiveEntry>& entries);

    // The shared reading steps. ReadHeader: false when the file is not an
    // archive. ReadEntryHeader: the header at offset; raises CFormatError
    // when it is short or its data does not lie within the file after it.
    static bool ReadHeader(CFile& file, std::int32_t& entryCount);
    static ArchiveEntry ReadEntryHeader(CFile& file, std::uint64_t offset, std::uint64_t fileLength);
    // Where the entry after entry begins.
    static std::uint64_t NextEntryOffset(const ArchiveEntry& entry);

private:
    static std::optional<Failure> LoadEntries(CFile& file, CResourceCatalog& catalog, CSoundTable& sounds);
};
