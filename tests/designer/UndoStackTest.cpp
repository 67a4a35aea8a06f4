#include "designer/undo/MultiCmd.h"
#include "designer/undo/UndoStack.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace designer;

namespace {

using Log = std::vector<std::string>;

// Writes down what is done with it, and when it is deleted.
class CLoggedCmd : public CUndoCommand {
public:
    CLoggedCmd(std::string name, Log& log, bool answer = true) : m_name(std::move(name)), m_log(log), m_answer(answer)
    {
    }
    ~CLoggedCmd() override { m_log.push_back("delete " + m_name); }

    bool Execute() override { return Note("do"); }
    bool Undo() override { return Note("undo"); }
    bool Redo() override { return Note("redo"); }

private:
    bool Note(const char* what)
    {
        m_log.push_back(what + (" " + m_name));
        return m_answer;
    }

    std::string m_name;
    Log& m_log;
    bool m_answer;
};

class UndoStackTest : public ::testing::Test {
protected:
    void Push(const char* name, bool answer = true) { m_history.Push(std::make_unique<CLoggedCmd>(name, m_log, answer)); }
    Log Take() { return std::exchange(m_log, {}); }

    Log m_log;
    int m_nChanges = 0;
    CUndoStack m_history{[this](int delta) { m_nChanges += delta; }};
};

TEST_F(UndoStackTest, AnEmptyHistoryDoesNothing)
{
    EXPECT_FALSE(m_history.CanUndo());
    EXPECT_FALSE(m_history.CanRedo());
    m_history.Undo();
    m_history.Redo();
    EXPECT_EQ(m_nChanges, 0);
}

TEST_F(UndoStackTest, StepsWalkTheHistoryAndCountChanges)
{
    Push("A");
    Push("B");
    EXPECT_EQ(Take(), Log{}) << "a pushed command has been done by its caller";
    EXPECT_EQ(m_nChanges, 2);

    struct Step {
        bool redo;
        Log log;  // what the step runs
        bool canUndo, canRedo;
        int changes;
    };
    const Step steps[] = {
        {false, {"undo B"}, true, true, 1},
        {false, {"undo A"}, false, true, 0},
        {false, {}, false, true, 0},  // nothing left to undo: not counted
        {true, {"redo A"}, true, true, 1},
        {true, {"redo B"}, true, false, 2},
        {true, {}, true, false, 2},
        {false, {"undo B"}, true, true, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << "step " << &step - steps);
        if (step.redo)
            m_history.Redo();
        else
            m_history.Undo();
        EXPECT_EQ(Take(), step.log);
        EXPECT_EQ(m_history.CanUndo(), step.canUndo);
        EXPECT_EQ(m_history.CanRedo(), step.canRedo);
        EXPECT_EQ(m_nChanges, step.changes);
    }
}

TEST_F(UndoStackTest, AStepThatFailsStillMovesAndCounts)
{
    Push("A", false);
    m_history.Undo();
    EXPECT_FALSE(m_history.CanUndo());
    EXPECT_EQ(m_nChanges, 0);
    m_history.Redo();
    EXPECT_FALSE(m_history.CanRedo());
    EXPECT_EQ(m_nChanges, 1);
}

TEST_F(UndoStackTest, PushDeletesWhatCouldBeRedone)
{
    Push("A");
    Push("B");
    Push("C");
    m_history.Undo();
    m_history.Undo();
    Take();
    Push("D");
    EXPECT_EQ(Take(), (Log{"delete B", "delete C"}));
    EXPECT_FALSE(m_history.CanRedo());
    EXPECT_EQ(m_nChanges, 2) << "A and D stand";
    m_history.Undo();
    m_history.Undo();
    EXPECT_EQ(Take(), (Log{"undo D", "undo A"}));
}

TEST_F(UndoStackTest, ClearDeletesEveryCommandAndCountsNothing)
{
    Push("A");
    Push("B");
    m_history.Undo();
    Take();
    m_history.Clear();
    EXPECT_EQ(Take(), (Log{"delete A", "delete B"}));
    EXPECT_FALSE(m_history.CanUndo());
    EXPECT_FALSE(m_history.CanRedo());
    EXPECT_EQ(m_nChanges, 1);
    Push("C");
    m_history.Undo();
    EXPECT_EQ(Take(), (Log{"undo C"})) << "the history goes on after a clear";
}

TEST_F(UndoStackTest, DestroyingTheHistoryDeletesEveryCommand)
{
    Log log;
    {
        CUndoStack history([](int) {});
        history.Push(std::make_unique<CLoggedCmd>("A", log));
        history.Push(std::make_unique<CLoggedCmd>("B", log));
        history.Undo();
        log.clear();
    }
    EXPECT_EQ(log, (Log{"delete A", "delete B"}));
}

// The count is how far the history stands from its saved step; a saved
// step whose commands are gone is never reached again.
TEST_F(UndoStackTest, CountsTheStepsFromWhereTheProjectWasSaved)
{
    struct Op {
        enum { Push, Undo, Redo, Save } what;
        std::size_t steps;  // from the saved step, after the op
    };
    struct Case {
        const char* name;
        std::vector<Op> ops;
    };
    const Case cases[] = {
        {"BackAndForthOverTheSave",
         {{Op::Push, 1}, {Op::Push, 2}, {Op::Save, 0}, {Op::Undo, 1}, {Op::Undo, 2}, {Op::Redo, 1}, {Op::Redo, 0}}},
        {"PastTheSaveAndBack", {{Op::Push, 1}, {Op::Save, 0}, {Op::Push, 1}, {Op::Push, 2}, {Op::Undo, 1}, {Op::Undo, 0}}},
        {"ANewStepOverTheUndoneSaveLosesIt",
         {{Op::Push, 1}, {Op::Push, 2}, {Op::Save, 0}, {Op::Undo, 1}, {Op::Push, 3}, {Op::Undo, 2}, {Op::Undo, 1},
          {Op::Redo, 2}}},
        {"ANewStepAtTheSaveKeepsIt", {{Op::Push, 1}, {Op::Save, 0}, {Op::Undo, 1}, {Op::Redo, 0}, {Op::Push, 1}, {Op::Undo, 0}}},
        {"SavingAgainFindsItBack", {{Op::Push, 1}, {Op::Save, 0}, {Op::Undo, 1}, {Op::Push, 2}, {Op::Save, 0}, {Op::Undo, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_history.Clear();
        m_history.MarkSaved();
        m_nChanges = 0;
        for (const Op& op : c.ops) {
            SCOPED_TRACE(::testing::Message() << "op " << &op - c.ops.data());
            switch (op.what) {
            case Op::Push: Push("P"); break;
            case Op::Undo: m_history.Undo(); break;
            case Op::Redo: m_history.Redo(); break;
            case Op::Save:
                m_history.MarkSaved();
                m_nChanges = 0;  // as the project's save starts the count again
                break;
            }
            EXPECT_EQ(m_history.StepsFromSaved(), op.steps);
            EXPECT_EQ(m_history.IsAtSaved(), op.steps == 0);
            EXPECT_EQ(m_nChanges, int(op.steps)) << "the count follows the distance";
        }
    }
}

TEST_F(UndoStackTest, KeepsItsBoundOfStepsDroppingTheOldest)
{
    static_assert(CUndoStack::kMaxSteps >= 500);
    for (std::size_t i = 0; i <= CUndoStack::kMaxSteps; ++i)
        Push(std::to_string(i).c_str());
    EXPECT_EQ(Take(), Log{"delete 0"}) << "only the oldest goes";
    std::size_t undone = 0;
    for (; m_history.CanUndo(); ++undone)
        m_history.Undo();
    EXPECT_EQ(undone, CUndoStack::kMaxSteps);
    EXPECT_EQ(Take().back(), "undo 1");
    EXPECT_FALSE(m_history.IsAtSaved()) << "the frame as made lay before the oldest step kept";
    EXPECT_GT(m_nChanges, 0);
}

TEST_F(UndoStackTest, ASavedStepSurvivesTheOldestStepsGoing)
{
    for (int i = 0; i < 10; ++i)
        Push("before");
    m_history.MarkSaved();
    m_nChanges = 0;
    for (std::size_t i = 0; i < CUndoStack::kMaxSteps - 5; ++i)
        Push("after");
    ASSERT_EQ(m_history.StepsFromSaved(), CUndoStack::kMaxSteps - 5);
    for (std::size_t i = 0; i < CUndoStack::kMaxSteps - 5; ++i)
        m_history.Undo();
    EXPECT_TRUE(m_history.IsAtSaved());
    EXPECT_EQ(m_nChanges, 0);
    EXPECT_TRUE(m_history.CanUndo()) << "five of the steps before the save are kept";
}

TEST(MultiCmd, RunsItsPartsFirstToLastAndRedoesByDoingAgain)
{
    Log log;
    {
        CMultiCmd multi;
        multi.Add(std::make_unique<CLoggedCmd>("A", log, false));
        multi.Add(std::make_unique<CLoggedCmd>("B", log));
        EXPECT_TRUE(multi.Execute()) << "a part that did nothing does not fail the whole";
        EXPECT_TRUE(multi.Undo());
        EXPECT_TRUE(multi.Redo());
        EXPECT_EQ(log, (Log{"do A", "do B", "undo A", "undo B", "do A", "do B"}));
        log.clear();
    }
    EXPECT_EQ(log, (Log{"delete A", "delete B"}));
}

// Writes down what it is told; may stop listening when told.
class CLoggedListener : public CFrameChangeListener {
public:
    void FrameChanged(FrameChange change) override
    {
        heard.push_back(change);
        if (leaveFrom)
            leaveFrom->RemoveListener(this);
    }

    std::vector<FrameChange> heard;
    CUndoStack* leaveFrom = nullptr;
};

TEST(UndoStackListeners, AreToldOfEveryStepAndOfTheHistoryGoing)
{
    CLoggedListener outliving;
    {
        Log log;
        CUndoStack history{[](int) {}};
        CLoggedListener listener;
        history.AddListener(&listener);
        history.AddListener(&outliving);
        history.AddListener(&outliving);  // once is enough
        history.Undo();                   // nothing to undo: nothing changed
        history.Push(std::make_unique<CLoggedCmd>("a", log));
        history.Push(nullptr);  // nothing recorded
        history.Undo();
        history.Redo();
        history.Redo();  // nothing to redo
        history.Clear();
        const std::vector<FrameChange> steps = {FrameChange::Done, FrameChange::Undone, FrameChange::Redone,
                                                FrameChange::Cleared};
        EXPECT_EQ(listener.heard, steps);
        history.RemoveListener(&listener);
    }
    EXPECT_EQ(outliving.heard, (std::vector<FrameChange>{FrameChange::Done, FrameChange::Undone, FrameChange::Redone,
                                                          FrameChange::Cleared, FrameChange::Closed}));
}

TEST(UndoStackListeners, OneThatLeavesWhenToldIsNotToldAgainAndTheOthersStillAre)
{
    Log log;
    CUndoStack history{[](int) {}};
    CLoggedListener leaving;
    CLoggedListener staying;
    leaving.leaveFrom = &history;
    history.AddListener(&leaving);
    history.AddListener(&staying);
    history.Push(std::make_unique<CLoggedCmd>("a", log));
    history.Undo();
    EXPECT_EQ(leaving.heard, std::vector<FrameChange>{FrameChange::Done});
    EXPECT_EQ(staying.heard, (std::vector<FrameChange>{FrameChange::Done, FrameChange::Undone}));
    history.RemoveListener(&staying);
}

}  // namespace
