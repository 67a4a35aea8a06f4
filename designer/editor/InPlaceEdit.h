#pragma once

#include "model/RecordField.h"

#include <QPlainTextEdit>

#include <functional>
#include <string>

namespace designer {

// The box in which a text is typed on the frame: a multi-line edit laid
// over the editor at the text's place. It grows by a line step as lines
// are added (until it would reach the editor's bottom), keeps at most
// 2047 stored bytes, and hands its words back when it loses the focus.
class CInPlaceEdit : public QPlainTextEdit {
public:
    // A box that makes a new text, or one that edits an existing text.
    enum Kind { kNewText = 401, kEditText = 402 };
    static constexpr std::size_t kTextLimit = kRecordTextLimit;

    CInPlaceEdit(QWidget* view, Kind kind, const QRect& rect, const QFont& font, const std::string& storedText,
                 int lineStep, int clientBottom);

    Kind GetKind() const { return m_nKind; }
    // Typed into by the user (text set by the program does not count).
    bool IsModified() const { return m_bModified; }
    bool IsEmpty() const { return toPlainText().isEmpty(); }
    // The words line by line as the box shows them, a soft wrap breaking a
    // line too: CR LF after every line but a last one holding words.
    std::string ReadBack() const;

    // Told once, when the box loses the focus to anything but a menu.
    void SetCommitHandler(std::function<void(CInPlaceEdit&)> handler) { m_commit = std::move(handler); }
    // Commits now, as losing the focus would (once only).
    void Commit();
    // Escape: the box closes as on a commit, but its words are to be
    // dropped (a new text is not made, an existing one keeps its words).
    bool IsCancelled() const { return m_bCancelled; }

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnTextChanged();
    void Grow();

    Kind m_nKind;
    int m_nLineStep;
    int m_nClientBottom;
    bool m_bModified = false;
    bool m_bCommitted = false;
    bool m_bCancelled = false;
    QString m_strLastValid;
    std::function<void(CInPlaceEdit&)> m_commit;
};

}  // namespace designer
