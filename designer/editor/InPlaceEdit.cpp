/*
 * Runs a text box laid over the editor, from its creation to a single commit. Each change to the
 * text passes a size check that either puts back the last accepted text or stores the new one and
 * lets the box grow. Losing the focus and pressing Escape end in the same commit, with Escape
 * setting the cancel flag first so that the handler can tell them apart. The handler gets the box
 * itself, and the words are read from its laid-out lines, so width and font shape the result.
 */
#include "designer/editor/InPlaceEdit.h"

#include "platform/gui/QtStoredText.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextLayout>

namespace designer {

namespace {

// The bytes the words take once stored: every line break is CR LF.
std::size_t StoredSize(const QString& text)
{
    // A break is one character in the box but two bytes stored: "a", a break and "b" count as 4,
    // not 3.
    QString crlf = text;
    crlf.replace('\n', QStringLiteral("\r\n"));
    return ToStored(crlf).size();
}

}  // namespace

CInPlaceEdit::CInPlaceEdit(QWidget* view, Kind kind, const QRect& rect, const QFont& font,
                           const std::string& storedText, int lineStep, int clientBottom)
    : QPlainTextEdit(view), m_nKind(kind), m_nLineStep(lineStep), m_nClientBottom(clientBottom)
{
    setObjectName(QString::number(int(kind)));
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document()->setDocumentMargin(0);
    setFont(font);
    setGeometry(rect);
    // Stored words keep CR LF; the box shows line breaks.
    QString text = FromStored(storedText);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Lone CRs come after the pairs; the other way round, each CR LF would become two breaks.
    text.replace('\r', '\n');
    setPlainText(text);
    m_strLastValid = toPlainText();
    // Connected only after the text is set, so filling the box does not mark it as modified.
    connect(this, &QPlainTextEdit::textChanged, this, [this] { OnTextChanged(); });
    show();
    setFocus(Qt::OtherFocusReason);
}

void CInPlaceEdit::OnTextChanged()
{
    if (StoredSize(toPlainText()) > kTextLimit) {
        // Over the limit: what was typed or pasted last is refused.
        const int position = std::min(textCursor().position(), int(m_strLastValid.size()));
        // Without the blocker, setPlainText would enter this method again.
        const QSignalBlocker blocker(this);
        setPlainText(m_strLastValid);
        QTextCursor cursor = textCursor();
        cursor.setPosition(std::min(position, int(m_strLastValid.size())));
        setTextCursor(cursor);
        return;
    }
    m_strLastValid = toPlainText();
    m_bModified = true;
    Grow();
}

void CInPlaceEdit::Grow()
{
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += block.layout() ? std::max(1, block.layout()->lineCount()) : 1;
    if (lines * m_nLineStep <= viewport()->height())
        return;
    // QRect's bottom() is y + height - 1, hence the 1: a box at y 10, 20 high, with a step of 16
    // gets its new lower edge at 46.
    const int bottom = geometry().bottom() + 1 + m_nLineStep;
    if (bottom < m_nClientBottom)
        setGeometry(x(), y(), width(), bottom - y());
}

std::string CInPlaceEdit::ReadBack() const
{
    QStringList lines;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const QString text = block.text();
        if (!layout || layout->lineCount() <= 1) {
            lines << text;
            continue;
        }
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            lines << text.mid(line.textStart(), line.textLength());
        }
    }
    std::string result;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Each line is read as through a buffer of 2048 bytes.
        const std::string line = ToStored(lines[i]).substr(0, 2047);
        result += line;
        // "ab" and "cd" give "ab", CR LF, "cd"; an empty last line gets its own CR LF, so an empty
        // box reads back as one CR LF.
        if (line.empty() || i + 1 < lines.size())
            result += "\r\n";
    }
    return result;
}

void CInPlaceEdit::Commit()
{
    if (m_bCommitted)
        return;
    // Set before the handler runs, so that a focus loss it causes does not commit again.
    m_bCommitted = true;
    if (m_commit)
        m_commit(*this);
}

void CInPlaceEdit::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    // Qt gives the focus to an open menu (the box's own context menu, the
    // menu bar); the edit goes on there.
    if (event->reason() != Qt::PopupFocusReason)
        Commit();
}

void CInPlaceEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // An Escape after the commit must not turn it into a cancel.
        if (!m_bCommitted)
            m_bCancelled = true;
        Commit();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

}  // namespace designer
