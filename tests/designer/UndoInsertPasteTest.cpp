/*
 * Checks the commands that put objects into a frame or take them out, and above all who owns the
 * object at each moment: the frame while it is in, the command while it is out. Most tests execute
 * a command and pass it to CheckComesAndGoes, which undoes and redoes it. Others push commands to
 * the history or group them in a CMultiCmd, to see what happens when a command is dropped or one
 * of several is declined. Reference counts of the red bitmap show whether an image still exists.
 */
#include "tests/designer/UndoFixtures.h"
#include "model/ConsoleSettings.h"
#include "designer/undo/DeleteObjectCmd.h"
#include "designer/undo/InsertImageCmd.h"
#include "designer/undo/InsertLinkCmd.h"
#include "designer/undo/InsertTextCmd.h"
#include "designer/undo/MultiCmd.h"
#include "designer/undo/PasteImageCmd.h"
#include "designer/undo/PasteLinkCmd.h"
#include "designer/undo/PasteTextCmd.h"

using namespace designer;

namespace {

class InsertPasteTest : public CUndoFixture {
protected:
    using Objects = std::vector<CScreenObject*>;

    ObjectProps LinkProps(RECT rect)
    {
        ObjectProps p;
        p.type = kLinkObject;
        p.rect = rect;
        p.command = kWebHyperlink;
        p.url = "http://example.org/";
        return p;
    }

    // The life of an inserted or pasted object through its command: done,
    // undone, redone, and redone again with the fit declined. The command
    // has been executed and holds its object in the frame.
    template <class Cmd>
    void CheckComesAndGoes(Cmd& command)
    {
        // Kept to prove identity later: Redo has to bring back this very object, not a new one
        // like it. The frame must hold nothing else, since its whole contents are compared. The
        // command is left undone, owning its object, with the frame empty.
        CScreenObject* object = command.Object();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(TopToBottom(), Objects{object});
        EXPECT_FALSE(command.OwnsObject());

        EXPECT_TRUE(command.Undo());
        EXPECT_EQ(TopToBottom(), Objects{});
        EXPECT_TRUE(command.OwnsObject());
        // A second Undo in a row succeeds without doing anything and must not give up the object.
        EXPECT_TRUE(command.Undo()) << "nothing left to take out";
        EXPECT_TRUE(command.OwnsObject());

        m_fitter.Answer({true});
        EXPECT_TRUE(command.Redo());
        EXPECT_EQ(TopToBottom(), Objects{object}) << "the same object comes back";
        EXPECT_FALSE(command.OwnsObject());

        command.Undo();
        // Declining a Redo keeps the object with the command, unlike declining the first Execute
        // of an image insert or a paste, which deletes it.
        m_fitter.Answer({false});
        EXPECT_FALSE(command.Redo());
        EXPECT_EQ(TopToBottom(), Objects{}) << "declined: it stays out of the frame";
        EXPECT_TRUE(command.OwnsObject());
        EXPECT_EQ(command.Object(), object);
        EXPECT_TRUE(command.Undo()) << "a later undo finds nothing to remove";
        EXPECT_EQ(TopToBottom(), Objects{});
        EXPECT_TRUE(command.OwnsObject());
    }
};

TEST_F(InsertPasteTest, InsertTextUsesTheDefaultsAndIsFittedOnlyOnRedo)
{
    ConsoleSettings settings = ConsoleSettings::NewProject();
    settings.m_defaultFont = TestFont("Serif", -20);
    // Built before the text colour is changed below. The font comes from the settings passed in,
    // and the colours expected further down are those of a new project, so the command must have
    // taken its values by now.
    CInsertTextCmd command(m_frame, m_fitter, settings, "Welcome", POINT{30, 40});
    settings.m_crDefaultText = RGB(9, 9, 9);  // a later change of the defaults is not the text's

    // No answer is queued, so a question asked here would fail the test in the fitter.
    ASSERT_TRUE(command.Execute()) << "asks nothing: a text's size is known once drawn";
    const auto* text = static_cast<const CTextObject*>(command.Object());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "Welcome");
    // Empty, with both corners at the insertion point, because nothing has drawn the text yet.
    EXPECT_EQ(*text->GetRect(), (RECT{30, 40, 30, 40}));
    ASSERT_NE(text->GetFont(), nullptr);
    EXPECT_EQ(text->GetFont()->GetLogFont(), TestFont("Serif", -20));
    EXPECT_EQ(text->GetTextColor(), ConsoleSettings::NewProject().m_crDefaultText);
    EXPECT_EQ(text->GetHiliteColor(), ConsoleSettings::NewProject().m_crDefaultHilite);
    EXPECT_FALSE(text->IsHighlighted());
    CheckComesAndGoes(command);
}

TEST_F(InsertPasteTest, InsertLinkIsPlacedWhereDrawnAndFittedOnlyOnRedo)
{
    CInsertLinkCmd command(m_frame, m_fitter, LinkProps({390, 10, 450, 30}));
    ASSERT_TRUE(command.Execute()) << "a link may reach beyond the window: not asked";
    const auto* link = static_cast<const CLinkObject*>(command.Object());
    EXPECT_EQ(*link->GetRect(), (RECT{390, 10, 450, 30}));
    EXPECT_EQ(link->m_nCommand, kWebHyperlink);
    EXPECT_EQ(link->m_strURL, "http://example.org/");
    CheckComesAndGoes(command);
}

TEST_F(InsertPasteTest, InsertImageIsFittedEveryTime)
{
    {
        // The inner block ends the command's life while it is undone and owns the image. The count
        // is still 1 inside the block and falls to 0 right after it.
        CInsertImageCmd command(m_frame, m_fitter, m_resolver, ImageProps(m_red, {10, 20}));
        m_fitter.Answer({true});
        ASSERT_TRUE(command.Execute());
        EXPECT_EQ(*command.Object()->GetRect(), (RECT{10, 20, 16, 24}));
        // Compared before CheckComesAndGoes, which adds questions of its own to the list.
        EXPECT_EQ(m_fitter.asked, (std::vector<const CScreenObject*>{command.Object()}));
        CheckComesAndGoes(command);
        EXPECT_EQ(m_catalog.GetRefs(m_red), 1);
    }
    EXPECT_EQ(m_catalog.GetRefs(m_red), 0) << "the image held out of the frame went with its command";

    CInsertImageCmd declined(m_frame, m_fitter, m_resolver, ImageProps(m_red, {10, 20}));
    m_fitter.Answer({false});
    EXPECT_FALSE(declined.Execute());
    EXPECT_EQ(declined.Object(), nullptr);
    EXPECT_EQ(TopToBottom(), Objects{});
    EXPECT_EQ(m_catalog.GetRefs(m_red), 0) << "a declined image is deleted at once";
}

TEST_F(InsertPasteTest, AnUndoneInsertGoesWithItsCommandWhenTheHistoryDropsIt)
{
    // Each call queues its own answer, executes and then pushes, since the history takes commands
    // that have already been done.
    auto insert = [&] {
        auto command = std::make_unique<CInsertImageCmd>(m_frame, m_fitter, m_resolver, ImageProps(m_red, {0, 0}));
        m_fitter.Answer({true});
        EXPECT_TRUE(command->Execute());
        m_history.Push(std::move(command));
    };
    insert();
    m_history.Undo();
    EXPECT_EQ(m_catalog.GetRefs(m_red), 1) << "held by the undone command";
    // Pushing the second insert discards the undone first one together with its image. If that
    // image were kept, the count would be 2.
    insert();
    EXPECT_EQ(m_catalog.GetRefs(m_red), 1) << "the undone insert was dropped with its image";
    EXPECT_EQ(TopToBottom().size(), 1u);

    // Clear deletes the commands, and what becomes of the image depends on where it is: undone,
    // the command owns it and the count falls to 0; done, as in the insert further down, the frame
    // owns it and it stays.
    m_history.Undo();
    m_history.Clear();
    EXPECT_EQ(m_catalog.GetRefs(m_red), 0) << "cleared while undone: deleted";

    insert();
    m_history.Clear();
    EXPECT_EQ(TopToBottom().size(), 1u) << "cleared while done: the frame keeps it";
    EXPECT_EQ(m_catalog.GetRefs(m_red), 1);
}

TEST_F(InsertPasteTest, PasteCopiesTheClipboardObjectAtOnce)
{
    CTextObject clipText("Copied", {5, 6}, TestFont("Mono"), RGB(10, 20, 30), RGB(40, 50, 60));
    // Gives the text a size of 56 by 16, which the copy has to carry over although it has never
    // been drawn itself.
    clipText.SetRect({5, 6, 61, 22});  // as last drawn
    CLinkObject clipLink(LinkProps({50, 60, 90, 80}));
    CImageObject clipImage(m_resolver, ImageProps(m_red, {7, 8}));

    CPasteTextCmd text(m_frame, m_fitter, clipText);
    CPasteLinkCmd link(m_frame, m_fitter, clipLink);
    CPasteImageCmd image(m_frame, m_fitter, m_resolver, clipImage);
    EXPECT_EQ(TopToBottom(), Objects{}) << "nothing enters the frame before Execute";
    // One reference for the clipboard image and one for the copy made by the constructor.
    EXPECT_EQ(m_catalog.GetRefs(m_red), 2) << "the image copy holds its own reference";

    const auto* t = static_cast<const CTextObject*>(text.Object());
    // The copy belongs to the command from the start, before any Execute.
    EXPECT_TRUE(text.OwnsObject());
    EXPECT_NE(t, &clipText);
    EXPECT_EQ(t->GetText(), "Copied");
    EXPECT_EQ(*t->GetRect(), (RECT{5, 6, 61, 22}));
    EXPECT_EQ(t->GetFont()->GetLogFont(), TestFont("Mono"));
    EXPECT_EQ(t->GetTextColor(), RGB(10, 20, 30));
    EXPECT_EQ(t->GetHiliteColor(), RGB(40, 50, 60));
    const auto* l = static_cast<const CLinkObject*>(link.Object());
    EXPECT_EQ(*l->GetRect(), (RECT{50, 60, 90, 80}));
    EXPECT_EQ(l->m_strURL, "http://example.org/");
    const auto* i = static_cast<const CImageObject*>(image.Object());
    EXPECT_EQ(*i->GetRect(), (RECT{7, 8, 13, 12}));
    EXPECT_EQ(i->GetImageName(), m_red);
}

TEST_F(InsertPasteTest, PasteSelectsItsCopyOnceItFits)
{
    CTextObject clipText("Copied", {5, 6}, TestFont(), 0, 0);
    CLinkObject clipLink(LinkProps({50, 60, 90, 80}));
    CImageObject clipImage(m_resolver, ImageProps(m_red, {7, 8}));
    CPasteTextCmd text(m_frame, m_fitter, clipText);
    CPasteLinkCmd link(m_frame, m_fitter, clipLink);
    CPasteImageCmd image(m_frame, m_fitter, m_resolver, clipImage);

    // Each paste alone, on a frame that holds only its copy.
    for (CPasteCmd* command : std::initializer_list<CPasteCmd*>{&text, &link, &image}) {
        // CheckComesAndGoes leaves its command undone, so the frame is empty again when the next
        // paste runs.
        m_fitter.Answer({true});
        ASSERT_TRUE(command->Execute());
        EXPECT_TRUE(command->Object()->IsHighlighted());
        CheckComesAndGoes(*command);
    }
    EXPECT_FALSE(clipText.IsHighlighted()) << "the clipboard objects themselves are untouched";
    // One for the clipboard image, and one for the copy that its undone command still holds.
    EXPECT_EQ(m_catalog.GetRefs(m_red), 2);
}

TEST_F(InsertPasteTest, APasteDeclinedOnExecuteDropsItsCopyAndDoesNothingMore)
{
    // Placed far to the right, but the refusal comes from the script; the fitter does not look at
    // the rectangle.
    CImageObject clip(m_resolver, ImageProps(m_red, {500, 8}));
    CPasteImageCmd paste(m_frame, m_fitter, m_resolver, clip);
    m_fitter.Answer({false});
    EXPECT_FALSE(paste.Execute());
    EXPECT_EQ(paste.Object(), nullptr);
    EXPECT_EQ(m_catalog.GetRefs(m_red), 1) << "the copy is deleted at once";
    // No answer is queued from here on. With its copy gone, the command refuses Redo and Execute
    // without a question and does not copy the clipboard object again, while Undo still reports
    // success.
    EXPECT_FALSE(paste.Redo()) << "holds nothing: asks nothing";
    EXPECT_TRUE(paste.Undo());
    EXPECT_FALSE(paste.Execute());
    EXPECT_EQ(TopToBottom(), Objects{});
}

TEST_F(InsertPasteTest, APasteOfSeveralIsOneStepThatSelectsAgainOnRedo)
{
    // A above B on the clipboard, as copied; a third copy the user will not fit.
    CTextObject clipA("A", {0, 0}, TestFont(), 0, 0);
    CTextObject clipB("B", {0, 20}, TestFont(), 0, 0);
    CImageObject clipC(m_resolver, ImageProps(m_red, {500, 0}));
    auto multi = std::make_unique<CMultiCmd>();
    auto a = std::make_unique<CPasteTextCmd>(m_frame, m_fitter, clipA);
    auto b = std::make_unique<CPasteTextCmd>(m_frame, m_fitter, clipB);
    auto c = std::make_unique<CPasteImageCmd>(m_frame, m_fitter, m_resolver, clipC);
    // Fetched now, because the commands are moved into the group below.
    CScreenObject* copyA = a->Object();
    CScreenObject* copyB = b->Object();
    multi->Add(std::move(a));
    multi->Add(std::move(b));
    multi->Add(std::move(c));

    // Used in the order the pastes were added: A and B fit, C is declined. The group still
    // succeeds, with two copies in the frame.
    m_fitter.Answer({true, true, false});
    EXPECT_TRUE(multi->Execute()) << "recorded although one copy was dropped";
    EXPECT_EQ(TopToBottom(), (Objects{copyB, copyA})) << "each copy goes on top in turn";
    EXPECT_TRUE(copyA->IsHighlighted());
    EXPECT_TRUE(copyB->IsHighlighted());
    EXPECT_EQ(m_catalog.GetRefs(m_red), 1) << "the dropped copy is gone";
    m_history.Push(std::move(multi));

    // Cleared so that the highlight seen after Redo must have been set by the Redo itself.
    copyA->SetHighlighted(false);
    copyB->SetHighlighted(false);
    m_history.Undo();
    EXPECT_EQ(TopToBottom(), Objects{});
    m_fitter.Answer({true, true});  // the dropped copy asks no more
    m_history.Redo();
    EXPECT_EQ(TopToBottom(), (Objects{copyB, copyA}));
    EXPECT_TRUE(copyA->IsHighlighted()) << "redone pastes are selected again";
    EXPECT_TRUE(copyB->IsHighlighted());

    // Redone through the whole step, a declined copy is dropped for good.
    m_history.Undo();
    // A is declined and B accepted. Inside a group the declined copy is given up, while a single
    // paste keeps its copy after a declined Redo. The next Redo therefore gets one answer only; if
    // A still asked, the script would run out and the test would fail.
    m_fitter.Answer({false, true});
    m_history.Redo();
    EXPECT_EQ(TopToBottom(), Objects{copyB});
    m_history.Undo();
    m_fitter.Answer({true});
    m_history.Redo();
    EXPECT_EQ(TopToBottom(), Objects{copyB});
}

TEST_F(InsertPasteTest, UndoingADeletionOfSeveralPutsThemBackOnTopInReverse)
{
    // Each new object goes on top, so adding c, x, b, a gives a, b, x, c from the top. x is never
    // deleted and shows how the others return around it.
    CScreenObject* c = AddText("c");
    CScreenObject* x = AddText("x");
    CScreenObject* b = AddText("b");
    CScreenObject* a = AddText("a");
    ASSERT_EQ(TopToBottom(), (Objects{a, b, x, c}));
    auto multi = std::make_unique<CMultiCmd>();
    for (CScreenObject* o : {a, b, c})  // the selection, top to bottom
        multi->Add(std::make_unique<CDeleteObjectCmd>(m_frame, *o));
    ASSERT_TRUE(multi->Execute());
    EXPECT_EQ(TopToBottom(), Objects{x});
    m_history.Push(std::move(multi));

    // The old places are not restored. Putting a, then b, then c on top of x gives c, b, a, x, so
    // x, which lay between b and c, ends up at the bottom.
    m_history.Undo();
    EXPECT_EQ(TopToBottom(), (Objects{c, b, a, x})) << "the lowest ends up topmost";
    m_history.Redo();
    EXPECT_EQ(TopToBottom(), Objects{x});
    // Undoing a second time gives the same order, so repeated undo and redo do not shuffle the
    // objects any further.
    m_history.Undo();
    EXPECT_EQ(TopToBottom(), (Objects{c, b, a, x}));
}

TEST_F(InsertPasteTest, ADeletedObjectBelongsToItsCommandOnlyWhileTheDeletionStands)
{
    CImageObject* image = AddImage(m_red);
    // Uses the same image each time, so it has to be back in the frame before the next call.
    auto remove = [&] {
        auto command = std::make_unique<CDeleteObjectCmd>(m_frame, *image);
        EXPECT_TRUE(command->Execute());
        EXPECT_TRUE(command->OwnsObject());
        m_history.Push(std::move(command));
    };
    remove();
    m_history.Undo();
    // An empty group, pushed only to make the history discard the undone deletion. That command no
    // longer owns the image, so deleting it must leave the image alone.
    m_history.Push(std::make_unique<CMultiCmd>());
    EXPECT_EQ(TopToBottom(), Objects{image}) << "undone and dropped: the frame keeps it";
    EXPECT_EQ(m_catalog.GetRefs(m_red), 1);
    // Reads the image itself, not just the frame's list, to show that it is still alive.
    EXPECT_EQ(*image->GetRect(), (RECT{0, 0, 6, 4}));

    remove();
    EXPECT_EQ(m_catalog.GetRefs(m_red), 1);
    // This time the deletion stands, so the command takes the image with it. The pointer is
    // dangling afterwards and must not be used.
    m_history.Clear();
    EXPECT_EQ(m_catalog.GetRefs(m_red), 0) << "cleared while deleted: it goes";
    EXPECT_EQ(TopToBottom(), Objects{});
}

}  // namespace
