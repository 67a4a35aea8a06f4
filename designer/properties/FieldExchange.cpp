/*
 * Moves values between controls and the data behind them, in the direction Reading() gives: a
 * control is filled from its value, or its content is checked and then written to the value. The
 * first failure in a pass sets m_bFailed, and the exchanges after it return at once, so one fault
 * is reported; values read before it stay written. Length limits count bytes of the stored form,
 * held during editing by a validator or a guard and checked again on reading. Refuse, CheckBitmap
 * and CheckPathLength take the message box from their caller and leave m_bFailed alone.
 */
#include "designer/properties/FieldExchange.h"

#include "platform/core/MessageBox.h"
#include "platform/gui/QtStoredText.h"
#include "model/RecordField.h"
#include "model/ResourceCatalog.h"
#include "platform/core/StoredText.h"
#include "resources/StringTables.h"
#include "designer/builder/FailureMessage.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QValidator>

#include <charconv>
#include <limits>
#include <optional>

namespace designer {

namespace {

const std::string& Caption()
{
    return DesignerStrings().Text(strings::designer::kDesignerName);
}

std::size_t StoredSize(const QString& text)
{
    return StoredLength(ToStored(text));
}

// Refuses what would take the line over its limit. A text already over it
// (a stored one that grew when decoded) may still be shortened.
class CStoredLengthValidator : public QValidator {
public:
    // The edit is the parent and deletes the validator with itself.
    CStoredLengthValidator(QLineEdit* edit, std::size_t maxBytes) : QValidator(edit), m_edit(edit), m_nMax(maxBytes) {}

    std::size_t Max() const { return m_nMax; }

    State validate(QString& input, int&) const override
    {
        const std::size_t size = StoredSize(input);
        return size <= m_nMax || size < StoredSize(m_edit->text()) ? Acceptable : Invalid;
    }

private:
    QLineEdit* m_edit;
    std::size_t m_nMax;
};

// The same for a multi-line edit, which has no validators: a change that
// takes the text over the limit is taken back.
class CStoredLengthGuard : public QObject {
public:
    CStoredLengthGuard(QPlainTextEdit* edit, std::size_t maxBytes) : QObject(edit), m_edit(edit), m_nMax(maxBytes)
    {
        // The last accepted text, which OnChanged puts back when it refuses a change.
        m_last = edit->toPlainText();
        connect(edit, &QPlainTextEdit::textChanged, this, [this] { OnChanged(); });
    }

    void SetMax(std::size_t maxBytes) { m_nMax = maxBytes; }
    void Reset() { m_last = m_edit->toPlainText(); }

private:
    void OnChanged()
    {
        const std::size_t size = CFieldExchange::StoredLines(m_edit).size();
        // With a limit of 10 and a last text of 12 bytes, a change to 11 is accepted, but one that
        // leaves 12 or more is taken back.
        if (size <= m_nMax || size < StoredLength(ToStoredCrLf(m_last))) {
            m_last = m_edit->toPlainText();
            return;
        }
        const int position = std::min(m_edit->textCursor().position(), int(m_last.size()));
        // Putting the old text back is itself a change and would call OnChanged again from within.
        const QSignalBlocker blocker(m_edit);
        // This moves the cursor to the start, which is why its position was saved above and is set
        // again below.
        m_edit->setPlainText(m_last);
        QTextCursor cursor = m_edit->textCursor();
        cursor.setPosition(std::min(position, int(m_last.size())));
        m_edit->setTextCursor(cursor);
    }

    static std::string ToStoredCrLf(QString text) { return ToStored(text.replace('\n', QStringLiteral("\r\n"))); }

    QPlainTextEdit* m_edit;
    std::size_t m_nMax;
    QString m_last;
};

// "  -12 " as -12; nothing for anything else, or a number out of range.
std::optional<std::int32_t> ParseInteger(const QString& text)
{
    std::string s = text.trimmed().toStdString();
    // from_chars takes a minus sign but not a plus, so "+5" is parsed as "5".
    if (!s.empty() && s.front() == '+')
        s.erase(0, 1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Parsing stops at the first character that does not fit, so "12a" gives 12 without reaching
    // the end and is refused here.
    if (s.empty() || error != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

}  // namespace

void CFieldExchange::Fail(QWidget* field, const std::string& message)
{
    // The callers return right after Fail, so the value of a refused field keeps its old content.
    m_bFailed = true;
    ShowMessage(m_boxes, message, Caption());
    FocusField(field);
}

void CFieldExchange::FocusField(QWidget* field)
{
    if (!field)
        return;
    field->setFocus(Qt::OtherFocusReason);
    // The whole text is selected, so that typing replaces the refused entry.
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->selectAll();
    else if (auto* lines = qobject_cast<QPlainTextEdit*>(field))
        lines->selectAll();
}

bool CFieldExchange::Refuse(CMessageBox& boxes, int message, QWidget* field)
{
    ShowMessage(boxes, DesignerStrings().Text(message), Caption());
    FocusField(field);
    // The result is false in every case, so a check can return this call directly.
    return false;
}

bool CFieldExchange::CheckBitmap(CMessageBox& boxes, CResourceCatalog& catalog, const std::string& name,
                                 QWidget* field)
{
    std::optional<Failure> why;
    // An empty name passes without asking the catalog.
    if (name.empty() || catalog.FindOrLoad(name, &why))
        return true;
    // A bitmap refused for what it holds says why before the name is given.
    if (why && !std::holds_alternative<failure::BitmapNotLoaded>(*why))
        ShowMessage(boxes, MessageFor(*why).Text(), Caption());
    ShowMessage(boxes, MessageFor(failure::BitmapNotLoaded{name}).Text(), Caption());
    FocusField(field);
    return false;
}

void CFieldExchange::Integer(QLineEdit* edit, std::int32_t& value)
{
    // Every whole number that parses is in the type's own range.
    Integer(edit, value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
}

void CFieldExchange::Integer(QLineEdit* edit, std::int32_t& value, std::int32_t min, std::int32_t max)
{
    if (m_bFailed)
        return;
    if (!Reading()) {
        // No range check in this direction: a value outside the limits is shown as it is and
        // refused only when read back.
        edit->setText(QString::number(value));
        return;
    }
    const std::optional<std::int32_t> read = ParseInteger(edit->text());
    if (!read) {
        Fail(edit, DesignerStrings().Text(kNotAnInteger));
        return;
    }
    // Both limits are themselves allowed.
    if (*read < min || *read > max) {
        Fail(edit, DesignerStrings().Format(kNotInRange, {std::int64_t(min), std::int64_t(max)}));
        return;
    }
    value = *read;
}

void CFieldExchange::Text(QLineEdit* edit, std::string& value, std::size_t maxBytes)
{
    if (m_bFailed)
        return;
    if (!Reading()) {
        LimitText(edit, maxBytes);
        edit->setText(FromStored(value));
        return;
    }
    const std::string read = ToStored(edit->text());
    // The validator acts on edits, not on a value put in by setText, so the size is checked here
    // too; exactly maxBytes still passes.
    if (read.size() > maxBytes) {
        Fail(edit, DesignerStrings().Format(kTextTooLong, {std::int64_t(maxBytes)}));
        return;
    }
    value = read;
}

void CFieldExchange::Text(QPlainTextEdit* edit, std::string& value, std::size_t maxBytes)
{
    if (m_bFailed)
        return;
    if (!Reading()) {
        QString text = FromStored(value);
        // The pairs go first: with lone returns replaced first, one CR LF would become two line
        // breaks. Reading writes each break as CR LF, so a stored lone CR or LF comes back as a
        // pair.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace('\r', '\n');
        {
            // A guard from an earlier pass must not measure the new value against the old text;
            // LimitText below makes it start from the new one.
            const QSignalBlocker blocker(edit);
            edit->setPlainText(text);
        }
        LimitText(edit, maxBytes);
        return;
    }
    const std::string read = StoredLines(edit);
    if (read.size() > maxBytes) {
        Fail(edit, DesignerStrings().Format(kTextTooLong, {std::int64_t(maxBytes)}));
        return;
    }
    value = read;
}

void CFieldExchange::Check(QAbstractButton* box, bool& value)
{
    if (m_bFailed)
        return;
    if (Reading())
        value = box->isChecked();
    else
        box->setChecked(value);
}

void CFieldExchange::AcceptDigitsOnly(QLineEdit* edit)
{
    // An empty text is let through while typing; Integer refuses it on reading. An edit has one
    // validator, so LimitText on the same edit would replace this one.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}

void CFieldExchange::LimitText(QLineEdit* edit, std::size_t maxBytes)
{
    // The validator class has no Q_OBJECT, which qobject_cast would need. One with the same limit
    // is kept, so repeated passes do not add more.
    const auto* current = dynamic_cast<const CStoredLengthValidator*>(edit->validator());
    if (!current || current->Max() != maxBytes)
        edit->setValidator(new CStoredLengthValidator(edit, maxBytes));
}

void CFieldExchange::LimitText(QPlainTextEdit* edit, std::size_t maxBytes)
{
    for (QObject* child : edit->children()) {
        if (auto* guard = dynamic_cast<CStoredLengthGuard*>(child)) {
            guard->SetMax(maxBytes);
            // The text may have been set with signals blocked; without this, the next refused
            // change would bring back the text from before.
            guard->Reset();
            return;
        }
    }
    // Owned by the edit, where the loop above finds it next time.
    new CStoredLengthGuard(edit, maxBytes);
}

bool CFieldExchange::CheckPathLength(CMessageBox& boxes, const std::string& path)
{
    if (path.size() <= std::size_t(kRecordNameLimit))
        return true;
    ShowMessage(boxes, DesignerStrings().Format(kPathTooLong, {path, std::int64_t(kRecordNameLimit)}), Caption());
    return false;
}

std::string CFieldExchange::StoredLines(const QPlainTextEdit* edit)
{
    QString text = edit->toPlainText();
    // Used for reading and by the guard alike, so that both count a line break as CR LF.
    text.replace('\n', QStringLiteral("\r\n"));
    return ToStored(text);
}

}  // namespace designer
