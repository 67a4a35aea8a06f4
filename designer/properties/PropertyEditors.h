#pragma once

#include "platform/core/Color.h"
#include "platform/core/Font.h"
#include "model/ObjectProps.h"

#include <optional>
#include <string>

class CConsoleFrame;
class QWidget;
struct ConsoleSettings;

namespace designer {

// What the text dialog gives back: the record (its font pointer unused)
// and the chosen font's description.
struct TextDialogResult {
    ObjectProps props;
    LOGFONT font{};
};

// Where the designer's property dialogs and sheets are reached: the frame
// sheet, the project settings sheet, the image, text and link dialogs and
// the colour chooser. The program installs the dialogs; tests script them.
class CPropertyEditors {
public:
    virtual ~CPropertyEditors();

    // The frame property sheet for frame; true on OK, the frame changed.
    virtual bool RunFrameSheet(CConsoleFrame& frame, const std::string& caption, QWidget* parent,
                               int firstPage) = 0;
    // The project settings sheet; true on OK, the settings changed.
    virtual bool RunProjectSettings(ConsoleSettings& settings, const std::string& caption, QWidget* parent,
                                    int firstPage) = 0;
    // The object dialogs: the edited record on OK, nothing on Cancel.
    virtual std::optional<ObjectProps> RunImageDialog(const ObjectProps& initial, QWidget* parent) = 0;
    virtual std::optional<TextDialogResult> RunTextDialog(const ObjectProps& initial, QWidget* parent) = 0;
    virtual std::optional<ObjectProps> RunLinkSheet(const ObjectProps& initial, const std::string& caption,
                                                    QWidget* parent, int firstPage) = 0;
    // The colour chooser: the chosen colour, nothing on Cancel.
    virtual std::optional<COLORREF> ChooseColor(COLORREF initial, QWidget* parent) = 0;
};

// Answers Cancel to every dialog: the designer runs with it where no
// dialog is installed, and every command that needs one changes nothing.
class CCancellingPropertyEditors : public CPropertyEditors {
public:
    bool RunFrameSheet(CConsoleFrame&, const std::string&, QWidget*, int) override { return false; }
    bool RunProjectSettings(ConsoleSettings&, const std::string&, QWidget*, int) override { return false; }
    std::optional<ObjectProps> RunImageDialog(const ObjectProps&, QWidget*) override { return std::nullopt; }
    std::optional<TextDialogResult> RunTextDialog(const ObjectProps&, QWidget*) override { return std::nullopt; }
    std::optional<ObjectProps> RunLinkSheet(const ObjectProps&, const std::string&, QWidget*, int) override
    {
        return std::nullopt;
    }
    std::optional<COLORREF> ChooseColor(COLORREF, QWidget*) override { return std::nullopt; }
};

}  // namespace designer
