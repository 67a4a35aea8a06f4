#pragma once

#include "model/ConsoleFrame.h"
#include "designer/properties/PropertyEditors.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Stands in for the property dialogs: records each dialog asked for with
// the record it started from, and answers from a queue. A dialog with no
// queued answer is cancelled and fails the test; an answer left at the end
// fails it too.
class CScriptedPropertyEditors : public designer::CPropertyEditors {
public:
    struct Asked {
        std::string dialog;  // "frame", "project", "image", "text", "link", "color"
        ObjectProps initial;
        std::string caption;
    };
    // What an answer does with the record the dialog starts from: nothing
    // means Cancel.
    using Answer = std::function<std::optional<ObjectProps>(const ObjectProps&)>;

    ~CScriptedPropertyEditors() override
    {
        EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " dialog answers left unused";
    }

    void AnswerOk(Answer answer) { m_answers.push_back(std::move(answer)); }
    void AnswerCancel()
    {
        m_answers.push_back([](const ObjectProps&) { return std::nullopt; });
    }
    const std::vector<Asked>& AskedDialogs() const { return m_asked; }

    bool RunFrameSheet(CConsoleFrame&, const std::string& caption, QWidget*, int) override
    {
        return Take("frame", {}, caption).has_value();
    }
    bool RunProjectSettings(ConsoleSettings&, const std::string& caption, QWidget*, int) override
    {
        return Take("project", {}, caption).has_value();
    }
    std::optional<ObjectProps> RunImageDialog(const ObjectProps& initial, QWidget*) override
    {
        return Take("image", initial, {});
    }
    std::optional<designer::TextDialogResult> RunTextDialog(const ObjectProps& initial, QWidget*) override
    {
        const std::optional<ObjectProps> answer = Take("text", initial, {});
        if (!answer)
            return std::nullopt;
        return designer::TextDialogResult{*answer, answer->font ? answer->font->GetLogFont() : LOGFONT{}};
    }
    std::optional<ObjectProps> RunLinkSheet(const ObjectProps& initial, const std::string& caption, QWidget*,
                                            int) override
    {
        return Take("link", initial, caption);
    }
    std::optional<COLORREF> ChooseColor(COLORREF initial, QWidget*) override
    {
        ObjectProps p;
        p.textColor = initial;
        const std::optional<ObjectProps> answer = Take("color", p, {});
        return answer ? std::optional<COLORREF>(answer->textColor) : std::nullopt;
    }

private:
    std::optional<ObjectProps> Take(const std::string& dialog, const ObjectProps& initial, const std::string& caption)
    {
        m_asked.push_back({dialog, initial, caption});
        if (m_answers.empty()) {
            ADD_FAILURE() << "unexpected " << dialog << " dialog";
            return std::nullopt;
        }
        Answer answer = std::move(m_answers.front());
        m_answers.pop_front();
        return answer(initial);
    }

    std::deque<Answer> m_answers;
    std::vector<Asked> m_asked;
};
