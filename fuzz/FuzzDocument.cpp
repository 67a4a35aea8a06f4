// Feeds arbitrary bytes to the console document reader, as the runtime
// reads its data file (names looked up in an archive-filled catalog) and
// as the designer opens a project (names loaded as files).

#include "model/Console.h"
#include "model/DocumentFormat.h"
#include "model/ResourceCatalog.h"
#include "model/LoadingResolver.h"
#include "model/ArchiveResolver.h"
#include "model/ResourceResolver.h"

#include <cstdint>
#include <vector>

namespace {

// A catalog that holds a few names, as if an archive had filled it.
void Fill(CResourceCatalog& catalog)
{
    for (const char* name : {"a.bmp", "b.bmp"}) {
        auto dib = std::make_unique<CDib>();
        dib->CreateBlank(3, 2);
        catalog.Add(name, std::move(dib));
    }
}

template <typename Resolver>
void ReadAs(const std::uint8_t* data, std::size_t size)
{
    CResourceCatalog catalog;
    Fill(catalog);
    Resolver resolver(catalog);
    try {
        auto console = CDocumentFormat::Parse(std::vector<std::uint8_t>(data, data + size), resolver);
        (void)CDocumentFormat::Serialize(console->m_settings, {});
    } catch (const CFormatError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ReadAs<CArchiveResolver>(data, size);
    ReadAs<CLoadingResolver>(data, size);
    return 0;
}
