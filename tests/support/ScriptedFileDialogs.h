#pragma once

#include "platform/core/FileDialogs.h"

#include <deque>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// Stands in for the window system's common dialogs where a test hands it:
// records every dialog shown and answers from a queue, each answer for one
// kind of dialog. A dialog with no queued answer, one of another kind than
// the next answer's, or an answer left unused at the end fails the running
// test.
class CScriptedFileDialogs : public CFileDialogs {
public:
    enum class Kind { OpenFile, SaveFile, ChooseFolder, ChooseFont };

    struct Shown {
        Kind kind;
        // For ChooseFolder, the title and the start folder as initialPath.
        FileDialogRequest request;
        // For ChooseFont, the font it started from.
        LOGFONT initialFont;
    };

    CScriptedFileDialogs();
    ~CScriptedFileDialogs() override;
    CScriptedFileDialogs(const CScriptedFileDialogs&) = delete;
    CScriptedFileDialogs& operator=(const CScriptedFileDialogs&) = delete;

    // Queue the answer to the next dialog, which must be of that kind.
    void AnswerOpenFile(std::string path) { m_answers.push_back({Kind::OpenFile, std::move(path)}); }
    void AnswerSaveFile(std::string path) { m_answers.push_back({Kind::SaveFile, std::move(path)}); }
    void AnswerFolder(std::string path) { m_answers.push_back({Kind::ChooseFolder, std::move(path)}); }
    void AnswerFont(const LOGFONT& font) { m_answers.push_back({Kind::ChooseFont, font}); }
    void Cancel(Kind kind) { m_answers.push_back({kind, std::monostate()}); }

    std::optional<std::string> OpenFile(const FileDialogRequest& request) override;
    std::optional<std::string> SaveFile(const FileDialogRequest& request) override;
    std::optional<std::string> ChooseFolder(const std::string& title, const std::string& startFolder) override;
    std::optional<LOGFONT> ChooseFont(const LOGFONT& initial) override;

    const std::vector<Shown>& ShownDialogs() const { return m_shown; }

    static const char* KindName(Kind kind);

private:
    // std::monostate: the user cancels.
    using Reply = std::variant<std::monostate, std::string, LOGFONT>;
    struct Answer {
        Kind kind;
        Reply reply;
    };

    // Records the dialog and takes the answer for it; cancel when there is
    // none for it (the test has failed then).
    Reply Take(const Shown& shown);
    static std::optional<std::string> PathFrom(const Reply& reply);

    std::deque<Answer> m_answers;
    std::vector<Shown> m_shown;
};
