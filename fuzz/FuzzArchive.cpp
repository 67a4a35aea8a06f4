// Feeds arbitrary bytes to the runtime's archive loader and to the
// designer's listing of an archive.

#include "platform/core/MemFile.h"
#include "model/ResourceArchive.h"
#include "model/ResourceCatalog.h"
#include "model/SoundTable.h"
#include "platform/audio/WavePlayer.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        CMemFile file(data, size);
        CResourceCatalog catalog;
        CSoundTable sounds(CWavePlayer::Instance());  // loads only: nothing plays
        CResourceArchive::LoadArchive(file, catalog, sounds);
    }
    CMemFile file(data, size);
    std::vector<ArchiveEntry> entries;
    CResourceArchive::ListNames(file, entries);
    return 0;
}
