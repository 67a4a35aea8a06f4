/*
 * Follows a bitmap through its life in the catalog: a name is loaded once, counted up and down by
 * its users, and removed with its last reference. The resolver tests put the loading resolver on
 * top, which asks a recovery callback for another file when a bitmap does not load and keeps the
 * reason for the failure. The bitmaps come from a temporary folder, from the test data, or are
 * made blank in memory.
 */
#include "model/BitmapRef.h"
#include "tests/support/FailurePrinter.h"
#include "tests/model/ModelFixtures.h"
#include "model/ResourceCatalog.h"
#include "model/LoadingResolver.h"
#include "model/ResourceResolver.h"

#include <gtest/gtest.h>

#include <optional>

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
    // Release returns the references left. At zero the entry goes, so dib must not be used from
    // here on.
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
    // Pic.bmp has seven characters, so size - 7 is the index of the P.
    other[other.size() - 7] = 'p';  // same file name in other case
    EXPECT_EQ(catalog.Find(other), nullptr);
    EXPECT_EQ(catalog.FindOrLoad(dir.File("missing.bmp")), nullptr);
    // Begins with the bitmap signature BM but ends after four bytes, so the file opens and still
    // cannot be loaded.
    EXPECT_EQ(catalog.FindOrLoad(dir.Write("bad.bmp", {'B', 'M', 1, 2})), nullptr);
    EXPECT_EQ(catalog.FindOrLoad(""), nullptr);
    EXPECT_EQ(catalog.GetCount(), 1);
}

const std::string kBmpData = std::string(OMBRIX_TEST_DATA) + "/bmp/";

TEST(ResourceCatalog, FailedLoadsSayWhy)
{
    CTempDir dir;
    const std::string missing = dir.File("missing.bmp");
    const std::string garbage = dir.Write("bad.bmp", {'B', 'M', 1, 2});
    const std::string v4 = kBmpData + "g/pal8v4.bmp";  // a header the programs do not read
    // The colour layout failures carry the bits per pixel: 24 for rgb24.bmp, 4 for pal4.bmp.
    const struct {
        std::string path;
        Failure why;
    } cases[] = {
        {missing, failure::BitmapNotLoaded{missing}},
        {garbage, failure::BitmapNotLoaded{garbage}},
        {v4, failure::BitmapNotLoaded{v4}},
        {"", failure::BitmapNotLoaded{""}},
        {kBmpData + "g/rgb24.bmp", failure::BitmapColorLayout{24}},
        {kBmpData + "g/pal4.bmp", failure::BitmapColorLayout{4}},
        {kBmpData + "g/pal8rle.bmp", failure::BitmapCompressed{}},
    };
    CResourceCatalog catalog;
    for (const auto& c : cases) {
        // Starts out holding an unrelated failure, so a failed load that forgets to set the reason
        // is noticed.
        std::optional<Failure> why = Failure{failure::CannotOpen{"stale"}};
        EXPECT_EQ(catalog.FindOrLoad(c.path, &why), nullptr) << c.path;
        EXPECT_EQ(why, c.why) << c.path;
    }
    EXPECT_EQ(catalog.GetCount(), 0);

    std::optional<Failure> why = Failure{failure::CannotOpen{"stale"}};
    ASSERT_NE(catalog.FindOrLoad(kBmpData + "g/pal8.bmp", &why), nullptr);
    EXPECT_EQ(why, std::nullopt) << "a load that works leaves no reason behind";
}

TEST(ResourceCatalog, RuntimeLookupCountsAndWalkVisitsEveryName)
{
    CResourceCatalog catalog;
    for (const char* name : {"b", "a", "c"}) {
        auto dib = std::make_unique<CDib>();
        dib->CreateBlank(1, 1);
        catalog.Add(name, std::move(dib));
    }
    // FindCounted takes a reference when it finds the name; Add had taken none, so the count is 1.
    // A miss returns null.
    ASSERT_NE(catalog.FindCounted("a"), nullptr);
    EXPECT_EQ(catalog.GetRefs("a"), 1);
    EXPECT_EQ(catalog.FindCounted("A"), nullptr);
    std::vector<std::string> seen;
    for (const std::string& n : catalog.Names())
        seen.push_back(n);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"})) << "in the catalog's order";
    // Releasing during a walk does not break it.
    catalog.AddRef("b");
    const std::string* first = catalog.GetFirstName();
    ASSERT_NE(first, nullptr);
    // Both a and b hold a single reference, so the release really removes an entry, and not the
    // one the walk stands on. One of the three names was already handed out, which leaves at most
    // two for the loop.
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
    // The callback gets the name that failed and fills in another. Returning true makes Resolve
    // load that one and write it back into name, so the caller ends up with the restored path.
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

TEST(ResourceResolver, DesignerKeepsWhyItsLastBitmapDidNotLoad)
{
    CTempDir dir;
    const std::string good = WriteBitmap(dir, "good.bmp", 2, 2);
    const std::string compressed = kBmpData + "g/pal8rle.bmp";
    std::string restore;  // what recovery hands back; empty: nothing
    CResourceCatalog catalog;
    // Captures restore by reference, so each assignment to it below changes what recovery offers
    // next.
    CLoadingResolver resolver(catalog, [&](const std::string&, std::string& restored) {
        restored = restore;
        return !restore.empty();
    });
    EXPECT_FALSE(resolver.LastFailure());

    std::string name = compressed;
    EXPECT_EQ(resolver.Resolve(name), nullptr);
    EXPECT_EQ(resolver.LastFailure(), (Failure{failure::BitmapCompressed{}}));

    name = good;
    ASSERT_NE(resolver.Resolve(name), nullptr);
    EXPECT_FALSE(resolver.LastFailure()) << "cleared by a bitmap that loads";

    // Recovery that cannot help either: the reason is the one of the name
    // the project holds, not of the restored file.
    const std::string lost = dir.File("lost.bmp");
    restore = kBmpData + "g/pal4.bmp";
    // Recovery does return a name here, but pal4.bmp fails in turn, for its colour layout. The
    // reason kept must still be the one for lost.bmp.
    EXPECT_FALSE(CBitmapRef::Resolve(resolver, lost).IsHeld());
    EXPECT_EQ(resolver.LastFailure(), (Failure{failure::BitmapNotLoaded{lost}}));

    restore = good;
    EXPECT_TRUE(CBitmapRef::Resolve(resolver, lost).IsHeld());
    EXPECT_FALSE(resolver.LastFailure()) << "a restored bitmap leaves no reason behind";
}

}  // namespace
