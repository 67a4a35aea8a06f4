#pragma once

#include <QString>

#include <string>

namespace designer {

// An archive entry's name as the recovery dialogs use it. The name comes
// from whoever wrote the archive: it may climb out of folders ("../"), be
// absolute, or hold control characters and line ends.
class CArchiveEntryName {
public:
    // The file name the save dialog proposes: the name's last path
    // component ('/' and '\' both separate), each control character
    // replaced by '_'; empty when that is "." or "..".
    static std::string SaveProposal(const std::string& name);
    // The name as the user sees it: its bytes as file-system text, each
    // control character (line ends too) written as \xHH.
    static QString Shown(const std::string& name);
    // Shown as the bytes the message boxes take.
    static std::string ShownText(const std::string& name);
};

}  // namespace designer
