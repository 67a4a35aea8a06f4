/*
 * Common ground for the undo tests. A test builds objects in the frame, queues fit answers, then
 * runs commands that ask the fitter. The script has to match the questions exactly: one too many
 * fails in FitObject, one too few in TearDown.
 */
#pragma once

#include "tests/model/ModelFixtures.h"
#include "model/ConsoleFrame.h"
#include "tests/support/GeometryPrinters.h"
#include "model/ImageObject.h"
#include "model/LinkObject.h"
#include "model/LoadingResolver.h"
#include "tests/support/ObjectBuilder.h"
#include "model/ResourceCatalog.h"
#include "model/TextObject.h"
#include "designer/undo/ObjectFitter.h"
#include "designer/undo/UndoStack.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// Answers the fit questions from a script, as the user would; a question
// that was not scripted fails the test.
class CScriptedFitter : public designer::CObjectFitter {
public:
    // Appends, so answers can be queued in several calls and are used in that order.
    void Answer(std::initializer_list<bool> answers) { m_answers.insert(m_answers.end(), answers); }
    bool AllAsked() const { return m_answers.empty(); }

    bool FitObject(CScreenObject& object) override
    {
        asked.push_back(&object);
        if (m_answers.empty()) {
            // Records the failure but lets the test run on; the return also keeps front() from
            // being called on an empty deque.
            ADD_FAILURE() << "an unexpected question whether an object may grow the window";
            return true;
        }
        const bool answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

    // Never cleared, and the objects may since have been deleted, so compare these pointers but do
    // not follow them.
    std::vector<const CScreenObject*> asked;

private:
    std::deque<bool> m_answers;
};

// A frame with two bitmaps to place, its history and a fitter. The catalog
// counts the references of the images: an image deleted gives its
// reference back, so ownership shows in the counts.
class CUndoFixture : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(m_fitter.AllAsked()) << "a scripted fit answer was never asked for"; }

    std::vector<CScreenObject*> TopToBottom()
    {
        std::vector<CScreenObject*> out;
        for (CScreenObject* o : m_frame.Objects())
            out.push_back(o);
        return out;
    }

    template <class T>
    T* Add(std::unique_ptr<T> object)
    {
        // Taken before the move, which empties the unique_ptr.
        T* raw = object.get();
        m_frame.AddObject(std::move(object));
        return raw;
    }
    CTextObject* AddText(const char* text, POINT at = {0, 0})
    {
        return Add(std::make_unique<CTextObject>(text, at, TestFont(), RGB(1, 1, 1), RGB(2, 2, 2)));
    }
    CLinkObject* AddLink(RECT rect)
    {
        return Add(std::make_unique<CLinkObject>(build::LinkProps(rect)));
    }
    CImageObject* AddImage(const std::string& file, POINT at = {0, 0})
    {
        return Add(std::make_unique<CImageObject>(m_resolver, ImageProps(file, at)));
    }
    static ObjectProps ImageProps(const std::string& file, POINT at) { return build::ImageProps(file, at); }

    CTempDir m_dir;
    // Declaration order matters: members are destroyed in reverse, so the history and the frame
    // let go of their images while the resolver and the catalog still exist.
    CResourceCatalog m_catalog;
    CLoadingResolver m_resolver{m_catalog};
    std::string m_red = WriteBitmap(m_dir, "red.bmp", 6, 4, 249);
    // Sized unlike the red one, so a rectangle tells which bitmap is shown.
    std::string m_blue = WriteBitmap(m_dir, "blue.bmp", 3, 5, 252);
    CConsoleFrame m_frame{m_resolver};
    CScriptedFitter m_fitter;
    int m_nChanges = 0;
    designer::CUndoStack m_history{[this](int delta) { m_nChanges += delta; }};
};
