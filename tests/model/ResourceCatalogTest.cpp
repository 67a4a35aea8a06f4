#include "ModelFixtures.h"
#include "ResourceCatalog.h"
#include "LoadingResolver.h"
#include "ResourceResolver.h"

#include <gtest/gtest.h>

namespace {

TEST(ResourceCatalog, LoadsOnceAndCountsReferences)
{
    CTempDir dir;
    const std::string path = WriteBitmap(dir, "a.bmp", 3, 2);
    CResourceCatalog catalog;
    EXPECT_EQ(catalog.Find(path), nullptr);
    const CDib* dib = catalog.FindOrLoad(path);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->GetWidth(), 3);
    EXPECT_EQ(catalog.GetRefs(path), 0) << "loading takes no reference";
    EXPECT_EQ(catalog.FindOrLoad(path), dib) << "a present name is not loaded again";
    catalog.AddRef(path);
    catalog.AddRef(path);
    EXPECT_EQ(catalog.Release(path), 1);
    EXPECT_EQ(catalog.GetCount(), 1);
    EXPECT_EQ(catalog.Release(path), 0);
    EXPECT_EQ(catalog.GetCount(), 0) << "the last reference takes the entry with it";
    EXPECT_EQ(catalog.Find(path), nullptr);
}

TEST(ResourceCatalog, NamesAreExactAndFailedLoadsAddNothing)
{
    CTempDir dir;
    const std::string path = WriteBitmap(dir, "Pic.bmp", 2, 2);
    CResourceCatalog catalog;
    ASSERT_NE(catalog.FindOrLoad(path), nullptr);
    std::string other = path;
    other[other.size() - 7] = 'p';  // same file name in other case
    EXPECT_EQ(catalog.Find(other), nullptr);
    EXPECT_EQ(catalog.FindOrLoad(dir.File("missing.bmp")), nullptr);
    EXPECT_EQ(catalog.FindOrLoad(dir.Write("bad.bmp", {'B', 'M', 1, 2})), nullptr);
    EXPECT_EQ(catalog.FindOrLoad(""), nullptr);
    EXPECT_EQ(catalog.GetCount(), 1);
}

TEST(ResourceCatalog, RuntimeLookupCountsAndWalkVisitsEveryName)
{
    CResourceCatalog catalog;
    for (const char* name : {"b", "a", "c"}) {
        auto dib = std::make_unique<CDib>();
        dib->CreateBlank(1, 1);
        catalog.Add(name, std::move(dib));
    }
    ASSERT_NE(catalog.FindCounted("a"), nullptr);
    EXPECT_EQ(catalog.GetRefs("a"), 1);
    EXPECT_EQ(catalog.FindCounted("A"), nullptr);
    std::vector<std::string> seen;
    for (const std::string* n = catalog.GetFirstName(); n; n = catalog.GetNextName())
        seen.push_back(*n);
    EXPECT_EQ(seen.size(), 3u);
    // Releasing during a walk does not break it.
    catalog.AddRef("b");
    const std::string* first = catalog.GetFirstName();
    ASSERT_NE(first, nullptr);
    catalog.Release(*first == "a" ? "b" : "a");
    int rest = 0;
    while (catalog.GetNextName())
        ++rest;
    EXPECT_LE(rest, 2);
}

TEST(ResourceResolver, DesignerOffersRecoveryAndTakesOneReference)
{
    CTempDir dir;
    const std::string restored = WriteBitmap(dir, "restored.bmp", 4, 4);
    CResourceCatalog catalog;
    std::vector<std::string> asked;
    CLoadingResolver resolver(catalog, [&](const std::string& name, std::string& out) {
        asked.push_back(name);
        out = restored;
        return true;
    });
    std::string name = dir.File("lost.bmp");
    ASSERT_NE(resolver.Resolve(name), nullptr);
    EXPECT_EQ(asked, std::vector<std::string>{dir.File("lost.bmp")});
    EXPECT_EQ(name, restored);
    EXPECT_EQ(catalog.GetRefs(restored), 1);

    CLoadingResolver noRecovery(catalog);
    std::string missing = dir.File("gone.bmp");
    EXPECT_EQ(noRecovery.Resolve(missing), nullptr);
}

}  // namespace
