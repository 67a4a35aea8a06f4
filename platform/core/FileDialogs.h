#pragma once

#include "platform/core/Font.h"

#include <optional>
#include <string>
#include <vector>

// What a file dialog is asked to show.
struct FileDialogRequest {
    std::string title;
    // "Ombrix Files (*.omd)|*.omd|All Files (*.*)|*.*||": pairs of a name
    // and its patterns (several separated by ';'), ended by an empty name.
    std::string filter;
    // Given to a name saved without one, without the dot ("omd"); empty for none.
    std::string defaultExtension;
    // The folder to start in, or a file in it to offer.
    std::string initialPath;
    // The first filter lists the files the user may run (an execute bit)
    // right after the folders and before the other files, which it lists
    // too: programs here carry no extension to filter by.
    bool firstFilterExecutables = false;
    // The dialog shows the picture under the cursor as the console will
    // show it (converted to console colours).
    bool previewPictures = false;
};

// Where the programs show their common dialogs. Each program's start-up
// makes the window-system implementation and hands it to what shows
// dialogs; tests hand a scripted one. Each dialog gives nothing when the
// user cancels it.
class CFileDialogs {
public:
    virtual ~CFileDialogs();

    // An existing file, as an absolute path.
    virtual std::optional<std::string> OpenFile(const FileDialogRequest& request) = 0;
    // A file to write, as an absolute path, with the default extension
    // added as WithDefaultExtension does. The user has agreed to replace it
    // when it exists.
    virtual std::optional<std::string> SaveFile(const FileDialogRequest& request) = 0;
    // An existing folder, as an absolute path.
    virtual std::optional<std::string> ChooseFolder(const std::string& title, const std::string& startFolder) = 0;
    // A face, size, weight and slant, starting from initial; underline,
    // strike-out and the other fields are initial's.
    virtual std::optional<LOGFONT> ChooseFont(const LOGFONT& initial) = 0;

    // The filter as a list of "Name (patterns)" entries, patterns separated
    // by spaces, "*.*" (any file) as "*". A name that shows its patterns in
    // parentheses at its end gets them rewritten so; any other gets them
    // appended.
    static std::vector<std::string> NameFilters(const std::string& filter);
    // path with "." + defaultExtension added when its file name has no dot
    // and defaultExtension is not empty.
    static std::string WithDefaultExtension(const std::string& path, const std::string& defaultExtension);
};
