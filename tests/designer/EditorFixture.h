/*
 * Writes a project of one frame, starts the designer on it and lets tests drive that frame's edit
 * view with simulated input. StartWith comes first, since it sets m_view and m_editors, which the
 * helpers and tests use. Frame, History and Objects look their results up anew on each call, so
 * they show the state after the latest edit.
 */
#pragma once

// A designer holding one 300 x 200 frame in an editor, driven with the
// mouse and the keys as a user would.

#include "tests/designer/DesignerFixture.h"
#include "tests/designer/ProjectFixture.h"
#include "tests/designer/ScriptedPropertyEditors.h"

#include "model/ConsoleFrame.h"
#include "model/LinkObject.h"
#include "designer/editor/DesignerFrame.h"
#include "designer/editor/FrameEditView.h"
#include "designer/shell/CommandDispatcher.h"
#include "designer/shell/FramesTree.h"
#include "designer/undo/UndoStack.h"

#include <QApplication>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace designer;

class EditorTest : public DesignerTest {
protected:
    // A 300 x 200 frame holding, top to bottom: a text at (200, 20), a link
    // (100, 100)-(160, 150), an image-free rectangle of nothing else.
    void StartWith(const std::function<void(CProjectFixture&, CConsoleFrame&)>& fill = {})
    {
        // Whatever fill adds has to be in place before Write, because the designer is started from
        // what Write puts out.
        CConsoleFrame& frame = m_project.AddFrame("Frame 1", 2, "Edit", 300, 200);
        if (fill)
            fill(m_project, frame);
        Start(m_project.Write());
        auto editors = std::make_unique<CScriptedPropertyEditors>();
        // The application takes ownership below; this plain pointer stays behind so that tests can
        // script the answers.
        m_editors = editors.get();
        App().SetPropertyEditors(std::move(editors));
        Window().activateWindow();
        // Key sends to the application's focus widget, and there is none until a window of the
        // application is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
        m_view = CDesignerFrame::Of(Frame()).View();
        ASSERT_NE(m_view, nullptr);
        m_view->setFocus();
        Settle();
    }

    CConsoleFrame& Frame() { return *Window().Tree().Frames().at(0); }
    CUndoStack& History() { return CDesignerFrame::Of(Frame()).History(); }
    std::vector<CScreenObject*> Objects()
    {
        std::vector<CScreenObject*> objects;
        for (CScreenObject* o : Frame().Objects())
            objects.push_back(o);
        return objects;
    }
    void Tool(int command) { Window().Dispatcher().Dispatch(command); Settle(); m_view->setFocus(); }

    void Press(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::mousePress(m_view, Qt::LeftButton, m, p); }
    void Move(QPoint p) { QTest::mouseMove(m_view, p); }
    void Release(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::mouseRelease(m_view, Qt::LeftButton, m, p); }
    void Drag(QPoint from, QPoint to)
    {
        Press(from);
        // Dividing a QPoint rounds, so the steps may miss the end: for 10 pixels the step is 3,
        // giving 3, 6 and 9. The Move after the loop lands exactly on it.
        const QPoint step = (to - from) / 4;
        for (int i = 1; i < 4; ++i)
            Move(from + step * i);
        Move(to);
        Release(to);
        Settle();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, m);
        Settle();
    }

    CProjectFixture m_project;
    CScriptedPropertyEditors* m_editors = nullptr;
    CFrameEditView* m_view = nullptr;
};

inline void TwoLinks(CProjectFixture& p, CConsoleFrame& f)
{
    p.AddLink(f, {20, 20, 60, 60}, kQuit);
    p.AddLink(f, {100, 100, 160, 150}, kQuit);
}

}  // namespace
