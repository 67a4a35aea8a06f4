/*
 * Puts Qt boxes behind the program's message-box interface. The one state is the parent widget, a
 * plain pointer that this class does not delete and that SetParent can change between boxes.
 */
#pragma once

#include "platform/core/MessageBox.h"

class QWidget;

// Shows message boxes with Qt, over the program's active window.
class CQtMessageBox : public CMessageBox {
public:
    explicit CQtMessageBox(QWidget* parent = nullptr) : m_pParent(parent) {}

    MessageAnswer Show(const std::string& text, const std::string& caption, MessageButtons buttons) override;
    std::size_t Choose(const std::string& text, const std::string& caption, const std::vector<std::string>& buttons,
                       std::size_t defaultButton, std::size_t escapeButton) override;

    void SetParent(QWidget* parent) { m_pParent = parent; }

private:
    QWidget* m_pParent;
};
