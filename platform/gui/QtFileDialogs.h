#pragma once

#include "platform/core/FileDialogs.h"

class QWidget;

// The common dialogs with Qt's own widgets (never the desktop's native
// ones, which look and behave differently on every desktop), over the
// program's active window unless given a parent.
class CQtFileDialogs : public CFileDialogs {
public:
    explicit CQtFileDialogs(QWidget* parent = nullptr) : m_pParent(parent) {}

    std::optional<std::string> OpenFile(const FileDialogRequest& request) override;
    std::optional<std::string> SaveFile(const FileDialogRequest& request) override;
    std::optional<std::string> ChooseFolder(const std::string& title, const std::string& startFolder) override;
    std::optional<LOGFONT> ChooseFont(const LOGFONT& initial) override;

    void SetParent(QWidget* parent) { m_pParent = parent; }

private:
    QWidget* Parent() const;

    QWidget* m_pParent;
};
