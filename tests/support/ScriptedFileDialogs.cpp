/*
 * Answers dialogs from a queue of expected ones, in order, and shows none. Each dialog method
 * packs its kind and its input into a Shown and passes it to Take, which records it and uses up
 * the front answer. A dialog that is unexpected or of the wrong kind fails the test and looks
 * cancelled to the caller, so the code under test can run on.
 */
#include "tests/support/ScriptedFileDialogs.h"

#include <gtest/gtest.h>

CScriptedFileDialogs::CScriptedFileDialogs() = default;

CScriptedFileDialogs::~CScriptedFileDialogs()
{
    // Destroy the object inside its test, so that answers left over count against that test.
    if (!m_answers.empty())
        ADD_FAILURE() << m_answers.size() << " expected dialog(s) never shown, the first a "
                      << KindName(m_answers.front().kind) << " dialog";
}

const char* CScriptedFileDialogs::KindName(Kind kind)
{
    switch (kind) {
    case Kind::OpenFile: return "OpenFile";
    case Kind::SaveFile: return "SaveFile";
    case Kind::ChooseFolder: return "ChooseFolder";
    case Kind::ChooseFont: return "ChooseFont";
    }
    return "?";
}

CScriptedFileDialogs::Reply CScriptedFileDialogs::Take(const Shown& shown)
{
    // Recorded before the checks, so unexpected dialogs are listed too.
    m_shown.push_back(shown);
    if (m_answers.empty()) {
        ADD_FAILURE() << "unexpected " << KindName(shown.kind) << " dialog: \"" << shown.request.title << "\"";
        return std::monostate();
    }
    // Copied, because pop_front destroys the element.
    const Answer answer = m_answers.front();
    m_answers.pop_front();
    // The answer is already used up: if OpenFile then SaveFile are expected and SaveFile comes
    // first, it takes OpenFile's answer and SaveFile's waits for the next dialog.
    if (answer.kind != shown.kind) {
        ADD_FAILURE() << KindName(shown.kind) << " dialog \"" << shown.request.title << "\" shown where a "
                      << KindName(answer.kind) << " dialog was expected";
        return std::monostate();
    }
    return answer.reply;
}

std::optional<std::string> CScriptedFileDialogs::PathFrom(const Reply& reply)
{
    if (const auto* path = std::get_if<std::string>(&reply))
        return *path;
    // An empty reply counts as cancelled, and so does a font given to a path dialog.
    return std::nullopt;
}

std::optional<std::string> CScriptedFileDialogs::OpenFile(const FileDialogRequest& request)
{
    return PathFrom(Take({Kind::OpenFile, request, {}}));
}

std::optional<std::string> CScriptedFileDialogs::SaveFile(const FileDialogRequest& request)
{
    return PathFrom(Take({Kind::SaveFile, request, {}}));
}

std::optional<std::string> CScriptedFileDialogs::ChooseFolder(const std::string& title, const std::string& startFolder)
{
    return PathFrom(Take({Kind::ChooseFolder, {title, {}, {}, startFolder}, {}}));
}

std::optional<LOGFONT> CScriptedFileDialogs::ChooseFont(const LOGFONT& initial)
{
    // A font dialog has no request, so its title in failure messages is empty; the initial font is
    // recorded instead.
    const Reply reply = Take({Kind::ChooseFont, {}, initial});
    if (const auto* font = std::get_if<LOGFONT>(&reply))
        return *font;
    return std::nullopt;
}
