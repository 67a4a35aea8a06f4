// Every file of the BMP Suite (and a few extras) is accepted or refused
// exactly by the reading rules, including the files whose headers lie.

#include "imaging/Dib.h"
#include "platform/core/File.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// Inconsistent: an outcome the reader must never give (a refusal without
// its reason, a reason beside success, another file's path).
enum class Expect { Accept, FewColors, TrueColor, Compressed, NotLoaded, Inconsistent };

// The expected outcome of each corpus file. Files of other bit counts are
// read in full and then refused with the colour-layout message; those whose
// sizes lie (bits beyond the file, header sizes other than 40 or 12) are
// refused as no bitmap, with their path, before the bit count is looked at.
const std::map<std::string, Expect> kExpected = {
    {"g/pal1.bmp", Expect::FewColors}, {"g/pal1bg.bmp", Expect::FewColors}, {"g/pal1wb.bmp", Expect::FewColors},
    {"g/pal4.bmp", Expect::FewColors}, {"g/pal4gs.bmp", Expect::FewColors}, {"g/pal4rle.bmp", Expect::FewColors},
    {"g/pal8-0.bmp", Expect::Accept}, {"g/pal8.bmp", Expect::Accept}, {"g/pal8gs.bmp", Expect::Accept},
    {"g/pal8nonsquare.bmp", Expect::Accept}, {"g/pal8os2.bmp", Expect::Accept}, {"g/pal8rle.bmp", Expect::Compressed},
    {"g/pal8topdown.bmp", Expect::Accept}, {"g/pal8v4.bmp", Expect::NotLoaded}, {"g/pal8v5.bmp", Expect::NotLoaded},
    {"g/pal8w124.bmp", Expect::Accept}, {"g/pal8w125.bmp", Expect::Accept}, {"g/pal8w126.bmp", Expect::Accept},
    {"g/rgb16-565.bmp", Expect::TrueColor}, {"g/rgb16-565pal.bmp", Expect::TrueColor}, {"g/rgb16.bmp", Expect::TrueColor},
    {"g/rgb16bfdef.bmp", Expect::TrueColor}, {"g/rgb24.bmp", Expect::TrueColor}, {"g/rgb24pal.bmp", Expect::TrueColor},
    {"g/rgb32.bmp", Expect::TrueColor}, {"g/rgb32bf.bmp", Expect::TrueColor}, {"g/rgb32bfdef.bmp", Expect::TrueColor},

    {"q/pal1huffmsb.bmp", Expect::NotLoaded}, {"q/pal1p1.bmp", Expect::FewColors}, {"q/pal2.bmp", Expect::FewColors},
    {"q/pal2color.bmp", Expect::FewColors}, {"q/pal4rlecut.bmp", Expect::FewColors}, {"q/pal4rletrns.bmp", Expect::FewColors},
    {"q/pal8offs.bmp", Expect::Accept}, {"q/pal8os2-hs.bmp", Expect::NotLoaded}, {"q/pal8os2-sz.bmp", Expect::NotLoaded},
    {"q/pal8os2sp.bmp", Expect::Accept}, {"q/pal8os2v2-16.bmp", Expect::NotLoaded}, {"q/pal8os2v2-40sz.bmp", Expect::NotLoaded},
    {"q/pal8os2v2-sz.bmp", Expect::NotLoaded}, {"q/pal8os2v2.bmp", Expect::NotLoaded}, {"q/pal8oversizepal.bmp", Expect::Accept},
    {"q/pal8rlecut.bmp", Expect::Compressed}, {"q/pal8rletrns.bmp", Expect::Compressed},
    {"q/rgb16-231.bmp", Expect::TrueColor}, {"q/rgb16-3103.bmp", Expect::TrueColor}, {"q/rgb16faketrns.bmp", Expect::TrueColor},
    {"q/rgb24jpeg.bmp", Expect::NotLoaded}, {"q/rgb24largepal.bmp", Expect::TrueColor}, {"q/rgb24lprof.bmp", Expect::NotLoaded},
    {"q/rgb24png.bmp", Expect::NotLoaded}, {"q/rgb24rle24.bmp", Expect::NotLoaded}, {"q/rgb32-111110.bmp", Expect::TrueColor},
    {"q/rgb32-7187.bmp", Expect::TrueColor}, {"q/rgb32-xbgr.bmp", Expect::NotLoaded}, {"q/rgb32fakealpha.bmp", Expect::TrueColor},
    {"q/rgb32h52.bmp", Expect::NotLoaded}, {"q/rgba16-1924.bmp", Expect::NotLoaded}, {"q/rgba16-4444.bmp", Expect::NotLoaded},
    {"q/rgba16-5551.bmp", Expect::NotLoaded}, {"q/rgba32-1.bmp", Expect::NotLoaded}, {"q/rgba32-1010102.bmp", Expect::NotLoaded},
    {"q/rgba32-2.bmp", Expect::NotLoaded}, {"q/rgba32-61754.bmp", Expect::NotLoaded}, {"q/rgba32-81284.bmp", Expect::NotLoaded},
    {"q/rgba32abf.bmp", Expect::TrueColor}, {"q/rgba32h56.bmp", Expect::NotLoaded}, {"q/rgba64.bmp", Expect::TrueColor},

    {"b/badbitcount.bmp", Expect::TrueColor}, {"b/badbitssize.bmp", Expect::FewColors}, {"b/baddens1.bmp", Expect::FewColors},
    {"b/baddens2.bmp", Expect::FewColors}, {"b/badfilesize.bmp", Expect::NotLoaded}, {"b/badheadersize.bmp", Expect::NotLoaded},
    {"b/badpalettesize.bmp", Expect::NotLoaded}, {"b/badplanes.bmp", Expect::FewColors}, {"b/badrle.bmp", Expect::Compressed},
    {"b/badrle4.bmp", Expect::FewColors}, {"b/badrle4bis.bmp", Expect::FewColors}, {"b/badrle4ter.bmp", Expect::FewColors},
    {"b/badrlebis.bmp", Expect::Compressed}, {"b/badrleter.bmp", Expect::Compressed}, {"b/badwidth.bmp", Expect::FewColors},
    {"b/pal8badindex.bmp", Expect::Accept}, {"b/reallybig.bmp", Expect::NotLoaded}, {"b/rgb16-880.bmp", Expect::TrueColor},
    {"b/rletopdown.bmp", Expect::Compressed}, {"b/shortfile.bmp", Expect::NotLoaded},

    {"x/ba-bm.bmp", Expect::NotLoaded}, {"extra/256.bmp", Expect::NotLoaded}, {"extra/mmap_error.bmp", Expect::NotLoaded},
};

// Turns the result of a load into one Expect value that can be compared with the table. The path
// must be the same string that was given to LoadFromFile, because a refusal has to repeat it
// exactly.
Expect Outcome(bool ok, const std::optional<Failure>& failure, const std::string& path)
{
    // Result and reason must agree: success comes without a failure, refusal comes with one. Past
    // this point failure holds a value, which the dereferences below depend on.
    if (ok || !failure)
        return ok && !failure ? Expect::Accept : Expect::Inconsistent;
    if (std::holds_alternative<failure::BitmapCompressed>(*failure))
        return Expect::Compressed;
    // Splits the layout refusals at 8 bits: 24 gives TrueColor, 4 gives FewColors. get_if returns
    // null when the failure is of another kind, and the check moves on.
    if (const auto* layout = std::get_if<failure::BitmapColorLayout>(&*failure))
        return layout->bitsPerPixel > 8 ? Expect::TrueColor : Expect::FewColors;
    // Compares the whole failure, path included, so a refusal that names another file does not
    // count as NotLoaded.
    if (*failure == Failure{failure::BitmapNotLoaded{path}})
        return Expect::NotLoaded;
    // Any other kind of failure ends here too. No entry of kExpected asks for Inconsistent, so
    // this result makes the test fail.
    return Expect::Inconsistent;
}

// The keys of kExpected are paths relative to this folder.
const std::filesystem::path kCorpus = std::filesystem::path(OMBRIX_TEST_DATA) / "bmp";

TEST(DibCorpus, EveryFileIsAcceptedOrRefusedByTheRules)
{
    // Collects the names found on disk, so that the end of the test can tell whether the table
    // lists files that are not there.
    std::set<std::string> seen;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kCorpus)) {
        // Passes over the subfolders as well as files of other types. The comparison is
        // case-sensitive, so a file ending in .BMP would be skipped.
        if (entry.path().extension() != ".bmp")
            continue;
        // generic_string puts forward slashes on every platform, which the lookup needs to match
        // keys such as "g/pal8.bmp".
        const std::string name = entry.path().lexically_relative(kCorpus).generic_string();
        seen.insert(name);
        const auto expected = kExpected.find(name);
        // Must stop the test rather than just record a failure, because expected is dereferenced
        // below. A new corpus file therefore needs its entry in kExpected first.
        ASSERT_NE(expected, kExpected.end()) << "no expectation for " << name;
        // A fresh image for each file, since reading into one that already holds a picture is
        // refused.
        CDib dib;
        std::optional<Failure> failure;
        const bool ok = dib.LoadFromFile(entry.path().string(), &failure);
        EXPECT_EQ(Outcome(ok, failure, entry.path().string()), expected->second) << name;
        // A refused file must leave nothing half read behind.
        EXPECT_EQ(dib.IsEmpty(), !ok) << name;
    }
    // Each name seen was found in the table, so equal counts mean that both hold the same files. A
    // smaller count means that a listed file is missing from the folder.
    EXPECT_EQ(seen.size(), kExpected.size()) << "corpus files missing";
}

TEST(DibCorpus, VariantsOfTheSamePictureReadAlike)
{
    // The suite draws one picture in several encodings; read as 8-bit
    // console indices they must agree pixel for pixel.
    CDib reference;
    ASSERT_TRUE(reference.LoadFromFile((kCorpus / "g/pal8.bmp").string()));
    for (const char* name : {"g/pal8-0.bmp", "g/pal8topdown.bmp", "q/pal8offs.bmp", "q/pal8oversizepal.bmp", "g/pal8os2.bmp"}) {
        CDib dib;
        ASSERT_TRUE(dib.LoadFromFile((kCorpus / name).string())) << name;
        // The size is settled before the loop because GetPixelValue answers 0 outside the image
        // instead of failing, which could pass for a matching black pixel.
        ASSERT_EQ(dib.GetWidth(), 127);
        // This holds for the top-down file as well: its height is reported as positive after
        // reading.
        ASSERT_EQ(dib.GetHeight(), 64);
        // Counts the mismatches among the 127 * 64 = 8128 pixels, so a bad file gives one message
        // instead of thousands. Going through GetPixelValue keeps the padding byte of each row out
        // of the comparison.
        int differing = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 127; ++x)
                differing += dib.GetPixelValue(x, y) != reference.GetPixelValue(x, y);
        EXPECT_EQ(differing, 0) << name;
    }
}

}  // namespace
