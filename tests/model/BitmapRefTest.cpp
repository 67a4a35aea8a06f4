/*
 * Checks that whatever holds a reference to a bitmap in the catalog gives it back exactly once,
 * whether it is reset, moved from, assigned over or destroyed. The fixture loads one bitmap and
 * keeps a reference of its own to it. The tests then create holders through a resolver and read
 * the catalog's count after each step. The rule against copying is checked at compile time.
 */
#include "model/BackgroundImage.h"
#include "model/BitmapRef.h"
#include "model/ConsoleSettings.h"
#include "model/ImageObject.h"
#include "model/LoadingResolver.h"
#include "tests/model/ModelFixtures.h"
#include "model/ObjectProps.h"
#include "model/ResourceCatalog.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// No holder of a catalog reference can be copied: a copy would give the
// same reference back twice.
static_assert(!std::is_copy_constructible_v<CBitmapRef> && !std::is_copy_assignable_v<CBitmapRef>);
static_assert(!std::is_copy_constructible_v<ConsoleSettings> && !std::is_copy_assignable_v<ConsoleSettings>);
static_assert(!std::is_copy_constructible_v<CBackgroundImage>);
static_assert(!std::is_copy_constructible_v<CImageObject>);
// Moving hands over the reference, and an exception halfway could leave it unclear which side has
// to give it back. Both kinds of move must therefore be unable to throw.
static_assert(std::is_nothrow_move_constructible_v<ConsoleSettings> &&
              std::is_nothrow_move_assignable_v<ConsoleSettings>);

class BitmapRefTest : public ::testing::Test {
protected:
    // Some other owner holds a reference too, so that a reference given
    // back twice shows as a count one too low (not merely as an absent
    // entry).
    void SetUp() override
    {
        // The bitmap has to be in the catalog before a reference to it is counted. Loading alone
        // counts none, so the count is 1 after AddRef. A failure here keeps the test body from
        // running.
        ASSERT_NE(m_catalog.FindOrLoad(m_bitmap), nullptr);
        m_catalog.AddRef(m_bitmap);
    }

    // The holders' share of the count, without the fixture's own reference. One holder makes the
    // total 2 and this 1; a reference given back twice would make the total 0 and this -1.
    int HolderRefs() const { return m_catalog.GetRefs(m_bitmap) - 1; }

    // Makes a holder of one reference, moves it into a second one and lets
    // the first go: only the last holder's end gives the reference back.
    template <typename Holder, typename Make, typename Holds>
    void ExpectTheReferenceFollowsTheMove(Make make, Holds holds)
    {
        // The holder lives on the heap so that its end can be brought about by reset at a chosen
        // moment. The value from make is moved into it, so the count of 1 already covers one move
        // and the end of a temporary.
        auto source = std::make_unique<Holder>(make());
        ASSERT_EQ(HolderRefs(), 1);
        auto target = std::make_unique<Holder>(std::move(*source));
        // Reads the source after the move on purpose: it must report that it holds nothing, or its
        // end would give back a reference that is now the target's.
        EXPECT_FALSE(holds(*source));
        EXPECT_TRUE(holds(*target));
        source.reset();
        EXPECT_EQ(HolderRefs(), 1) << "the moved-from holder gave nothing back";
        target.reset();
        EXPECT_EQ(HolderRefs(), 0) << "the holder gave its reference back exactly once";
    }

    // The order of these members matters: the catalog must exist before the resolver that is given
    // it, and the directory before the files written into it. They are destroyed in reverse, so
    // the directory goes last.
    CTempDir m_dir;
    CResourceCatalog m_catalog;
    CLoadingResolver m_resolver{m_catalog};
    std::string m_bitmap = WriteBitmap(m_dir, "a.bmp", 5, 3);
    std::string m_other = WriteBitmap(m_dir, "b.bmp", 2, 2);
};

TEST_F(BitmapRefTest, HandleHoldsOneReferenceUntilResetOrItsEnd)
{
    {
        // The inner block ends the handle while the fixture is still there to read the count.
        CBitmapRef ref = CBitmapRef::Resolve(m_resolver, m_bitmap);
        ASSERT_TRUE(ref.IsHeld());
        EXPECT_EQ(ref.Name(), m_bitmap);
        ASSERT_NE(ref.Get(), nullptr);
        EXPECT_EQ(ref.Get()->GetWidth(), 5);
        EXPECT_EQ(HolderRefs(), 1);
        ref.Reset();
        EXPECT_EQ(HolderRefs(), 0);
        EXPECT_TRUE(ref.Name().empty());
        EXPECT_EQ(ref.Get(), nullptr);
        ref.Reset();
        EXPECT_EQ(HolderRefs(), 0) << "a second reset gives nothing back";
    }
    EXPECT_EQ(HolderRefs(), 0) << "a reset handle gives nothing back at its end";
}

TEST_F(BitmapRefTest, MoveAssignmentGivesBackWhatTheTargetHeld)
{
    // This is the only reference to m_other, which the fixture does not hold, so its count must
    // fall to 0 when the assignment replaces it.
    CBitmapRef target = CBitmapRef::Resolve(m_resolver, m_other);
    CBitmapRef source = CBitmapRef::Resolve(m_resolver, m_bitmap);
    target = std::move(source);
    EXPECT_EQ(m_catalog.GetRefs(m_other), 0) << "the target's own reference went back";
    EXPECT_EQ(target.Name(), m_bitmap);
    EXPECT_FALSE(source.IsHeld());
    EXPECT_TRUE(source.Name().empty());
    EXPECT_EQ(HolderRefs(), 1);
}

TEST_F(BitmapRefTest, EmptyAndUnknownNamesHoldNothing)
{
    int asked = 0;
    // The callback is asked to recover a bitmap that cannot be found. Returning false means that
    // it has no replacement, and asked records how often it was consulted.
    CLoadingResolver counting(m_catalog, [&](const std::string&, std::string&) {
        ++asked;
        return false;
    });
    EXPECT_FALSE(CBitmapRef::Resolve(counting, "").IsHeld());
    EXPECT_EQ(asked, 0) << "an empty name is never looked up";
    EXPECT_FALSE(CBitmapRef::Resolve(counting, m_dir.File("missing.bmp")).IsHeld());
    EXPECT_EQ(asked, 1);
}

TEST_F(BitmapRefTest, HandleKeepsTheNameRecoveryGave)
{
    // The callback supplies another name and returns true. The handle must keep that name, since
    // the reference was counted under m_bitmap and has to be given back there, not under lost.bmp.
    CLoadingResolver recovering(m_catalog, [&](const std::string&, std::string& restored) {
        restored = m_bitmap;
        return true;
    });
    const CBitmapRef ref = CBitmapRef::Resolve(recovering, m_dir.File("lost.bmp"));
    EXPECT_EQ(ref.Name(), m_bitmap);
    EXPECT_EQ(HolderRefs(), 1);
}

TEST_F(BitmapRefTest, MovedSettingsBackgroundsAndImagesGiveBackOnce)
{
    // The same steps for three kinds of holder; the second function tells whether the holder still
    // has its bitmap.
    ExpectTheReferenceFollowsTheMove<ConsoleSettings>(
        [&] {
            ConsoleSettings s;
            s.SetDefaultBackground(m_resolver, m_bitmap);
            return s;
        },
        [](const ConsoleSettings& s) { return s.m_defaultBg.IsHeld(); });
    ExpectTheReferenceFollowsTheMove<CBackgroundImage>(
        [&] {
            CBackgroundImage b(m_resolver, RGB(1, 2, 3));
            b.SetImage(m_bitmap);
            return b;
        },
        [](const CBackgroundImage& b) { return b.IsImageLoaded(); });
    ExpectTheReferenceFollowsTheMove<CImageObject>(
        [&] {
            // The image has two files, and only the highlighted one is m_bitmap. The plain image
            // uses m_other, so HolderRefs counts just the one reference that is being followed.
            ObjectProps p;
            p.type = kImageObject;
            p.imageFile = m_other;
            p.hasHiliteImage = true;
            p.hiliteImageFile = m_bitmap;
            return CImageObject(m_resolver, p);
        },
        [](const CImageObject& i) { return i.IsHiliteLoaded(); });
}

TEST_F(BitmapRefTest, SettingsReplacedByNewOnesGiveTheirBackgroundBack)
{
    ConsoleSettings settings;
    ASSERT_TRUE(settings.SetDefaultBackground(m_resolver, m_bitmap));
    // The new settings have no background, so the assignment must give back the old one and not
    // merely overwrite it.
    settings = ConsoleSettings::NewProject();
    EXPECT_EQ(HolderRefs(), 0);
    EXPECT_FALSE(settings.m_defaultBg.IsHeld());

    ASSERT_TRUE(settings.SetDefaultBackground(m_resolver, m_bitmap));
    ConsoleSettings taken = std::move(settings);
    settings = std::move(taken);  // back again: still one reference
    EXPECT_EQ(HolderRefs(), 1);
    EXPECT_EQ(settings.m_defaultBg.Name(), m_bitmap);
    // The settings are still alive when the count is read, so it is this call that gives the
    // reference back and not their destruction.
    settings.ReleaseDefaultBackground();
    EXPECT_EQ(HolderRefs(), 0);
}

}  // namespace
