/*
 * Runs the tool bar that shows and changes a text's face, size, style and colours. Values come in
 * through the Show methods, which RefreshTextAttributes feeds from the project's default settings.
 * User choices go out the other way: closing a list, pressing Return or leaving the size box ends
 * in SendFace or SendSize, which call the installed handlers. Style and colour buttons trigger the
 * dispatcher's shared actions instead. The event filter joins these paths, because it sees when a
 * list closes and when the size box loses the focus.
 */
#include "designer/properties/TextAttrBar.h"

#include "model/ConsoleSettings.h"
#include "platform/gui/QtStoredText.h"
#include "platform/core/ScreenMetrics.h"
#include "platform/core/StoredText.h"
#include "resources/StringTables.h"
#include "designer/art/DesignerArt.h"
#include "designer/properties/ColorButton.h"
#include "designer/properties/PropertyEditors.h"
#include "designer/properties/PropertyEnvironment.h"
#include "designer/shell/CommandDispatcher.h"
#include "designer/shell/CommandIds.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QSignalBlocker>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace designer {

namespace {

// The items the bar's controls stand in for, and their widths in pixels.
constexpr int kCurrentFont = strings::designer::kCurrentFontPrompt;
constexpr int kFontSize = strings::designer::kFontSizePrompt;
constexpr int kHiliteTextColorItem = 32858;
constexpr int kFaceWidth = 125;
constexpr int kSizeWidth = 50;
constexpr int kColorButtonExtra = 35;

QString Text(int id)
{
    return QString::fromStdString(DesignerStrings().Text(id));
}

// The tool tip of a command: the last line of its string.
QString Tip(int id)
{
    if (!DesignerStrings().Has(id))
        return {};
    const QString text = Text(id);
    // Without a line break lastIndexOf gives -1, so the cut starts at 0 and the whole string is
    // the tip; from "Make bold\nBold" it takes "Bold".
    return text.mid(text.lastIndexOf('\n') + 1);
}

// a * b / c rounded, halves away from zero.
int MulDiv(int a, int b, int c)
{
    // There is no quotient to give for a zero divisor, so -1 is returned.
    if (c == 0)
        return -1;
    const long long product = (long long)a * b;
    // Rounding works on magnitudes, and the sign is put back afterwards, because integer division
    // cuts towards zero. For 72 * -13 / 96 this is (936 + 48) / 96 = 10, returned as -10. The
    // product is held in long long so that it cannot overflow int.
    const long long magnitude = (std::llabs(product) + std::llabs(c) / 2) / std::llabs(c);
    return int((product < 0) != (c < 0) ? -magnitude : magnitude);
}

// The box's text as a size: digits only, 1 to the most; nothing else.
std::optional<int> ParseSize(const QString& text)
{
    const std::string digits = text.toStdString();
    // Signs, spaces and decimal points are turned away here, so "+12" and "12.5" give nothing,
    // while "012" passes and reads as 12.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A run of digits too long for int makes from_chars report an error, so it is refused like any
    // size outside the range.
    if (error != std::errc() || end != digits.data() + digits.size() || value <= 0 ||
        value > CTextAttrBar::kMaxSize)
        return std::nullopt;
    return value;
}

}  // namespace

CTextAttrBar::CTextAttrBar(CPropertyEnvironment& env, CCommandDispatcher& dispatcher, const QFont& controlsFont,
                           QWidget* parent)
    : QToolBar(Text(strings::designer::kTextAttributesBarTitle), parent), m_env(env)
{
    setObjectName(QStringLiteral("181"));
    setIconSize(QSize(kToolbarIconSize, kToolbarIconSize));
    setAllowedAreas(Qt::AllToolBarAreas);
    setFocusPolicy(Qt::ClickFocus);
    // Controls appear on the bar in the order they are added, so these calls and the separators
    // between them fix its layout.
    CreateCombos(controlsFont);
    addSeparator();
    for (int command : {cmd::kBold, cmd::kItalic, cmd::kUnderline})
        AddStyleButton(dispatcher, command);
    addSeparator();
    CreateColorButtons(dispatcher, controlsFont);
}

void CTextAttrBar::AddStyleButton(CCommandDispatcher& dispatcher, int command)
{
    // The action belongs to the dispatcher and may already be set up, so only what it lacks is
    // filled in here.
    QAction* action = dispatcher.Action(command);
    if (action->icon().isNull())
        action->setIcon(CommandIcon(command));
    // An action without a tool tip of its own answers with one made from its text, so a tip equal
    // to the text is treated as missing too.
    if (action->toolTip().isEmpty() || action->toolTip() == action->text())
        action->setToolTip(Tip(command));
    // The first line of the command's string is the status text; Tip takes the last one.
    if (action->statusTip().isEmpty() && DesignerStrings().Has(command))
        action->setStatusTip(Text(command).section('\n', 0, 0));
    addAction(action);
}

void CTextAttrBar::CreateCombos(const QFont& font)
{
    m_pFaces = new QComboBox(this);
    m_pFaces->setObjectName(QString::number(kFaceBox));
    m_pFaces->setFont(font);
    m_pFaces->setFixedWidth(kFaceWidth - 2);
    m_pFaces->setToolTip(Tip(kCurrentFont));
    FillFaces();
    const LOGFONT& defaultFont = m_env.Settings().m_defaultFont;
    // The face name is a fixed array that may be full without a closing zero, so its length is
    // bounded at 32.
    const QString face = FromStored(std::string(defaultFont.lfFaceName, strnlen(defaultFont.lfFaceName, 32)));
    // A default face that is not installed leaves the box without a choice.
    m_pFaces->setCurrentIndex(face.isEmpty() ? 0 : m_pFaces->findText(face, Qt::MatchFixedString));
    addWidget(m_pFaces);
    // The drop-down list is a window of its own, and its Hide event is how eventFilter learns that
    // the list has closed.
    m_pFaces->view()->window()->installEventFilter(this);

    m_pSizes = new QComboBox(this);
    m_pSizes->setObjectName(QString::number(kSizeBox));
    m_pSizes->setFont(font);
    m_pSizes->setEditable(true);
    // A typed size is used without being added to the list.
    m_pSizes->setInsertPolicy(QComboBox::NoInsert);
    m_pSizes->setFixedWidth(kSizeWidth - 2);
    m_pSizes->setToolTip(Tip(kFontSize));
    // Offers the even sizes from 8 to 70; others can be typed, or are added by ShowSize.
    for (int size = 8; size <= 70; size += 2)
        m_pSizes->addItem(QString::number(size), size);
    m_pSizes->setCurrentIndex(m_pSizes->findText(QString::number(kDefaultSize)));
    addWidget(m_pSizes);
    m_pSizes->view()->window()->installEventFilter(this);
    connect(m_pSizes->lineEdit(), &QLineEdit::returnPressed, this, [this] { SendSize(); });
    // Both the box and its inner line edit are watched, as either may receive the focus events.
    m_pSizes->installEventFilter(this);
    m_pSizes->lineEdit()->installEventFilter(this);
}

void CTextAttrBar::FillFaces()
{
    // Only faces whose names fit the stored description are offered, so
    // that the face shown is the face stored.
    QStringList faces;
    for (const QString& family : QFontDatabase::families()) {
        // The limit counts stored bytes and not characters, so the name is converted before it is
        // measured.
        if (ToStored(family).size() > kFaceLimit)
            continue;
        // Names that differ only in case count as one, which matches the lookups by
        // MatchFixedString, as they ignore case as well.
        if (!faces.contains(family, Qt::CaseInsensitive))
            faces << family;
    }
    faces.sort(Qt::CaseInsensitive);
    m_pFaces->addItems(faces);
}

void CTextAttrBar::CreateColorButtons(CCommandDispatcher& dispatcher, const QFont& font)
{
    // Both buttons get one width, measured from a common text in the current font, so that they
    // line up whatever their captions are.
    const int width = QFontMetrics(font).horizontalAdvance(Text(CColorButton::kMeasuringText)) + kColorButtonExtra;
    const CColorButton::Chooser chooser = [this](COLORREF initial, QWidget* parent) {
        return m_env.PropertyEditors().ChooseColor(initial, parent);
    };
    // The tip's string number is separate from the command, because the highlight button takes its
    // tip from another item than its command.
    const auto make = [&](int caption, int command, int tipCommand, bool textColor) {
        auto* button = new CColorButton(Text(caption), this);
        button->setObjectName(QString::number(command));
        button->setFont(font);
        button->setFixedWidth(width - 2);
        button->setToolTip(Tip(tipCommand));
        button->TieTo(m_env.Settings(), textColor);
        button->SetChooser(chooser);
        QAction* action = dispatcher.Action(command);
        // A click goes through the command's action, so it takes the same route as the command's
        // other uses.
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        addWidget(button);
        return button;
    };
    m_pTextColor = make(61290, cmd::kTextColor, cmd::kTextColor, true);
    m_pHiliteColor = make(61291, cmd::kHiliteTextColor, kHiliteTextColorItem, false);
}

void CTextAttrBar::SendFace()
{
    // Clearing the whole buffer first provides the closing zero that the string built below
    // depends on; for this m_face must be longer than kFaceLimit. With no face chosen the handler
    // receives an empty string.
    m_face.fill('\0');
    if (m_pFaces->currentIndex() >= 0) {
        const std::string face = TruncateStored(ToStored(m_pFaces->currentText()), kFaceLimit);
        std::memcpy(m_face.data(), face.data(), face.size());
    }
    if (m_faceHandler)
        m_faceHandler(std::string(m_face.data()));
}

void CTextAttrBar::SendSize()
{
    const std::optional<int> read = ParseSize(m_pSizes->currentText());
    if (!read) {
        // Anything unusable is the usual size, never a message.
        m_pSizes->setCurrentIndex(m_pSizes->findText(QString::number(kDefaultSize)));
        // Setting the text as well shows the number even if the list has no such entry.
        m_pSizes->setEditText(QString::number(kDefaultSize));
    }
    const int size = read.value_or(kDefaultSize);
    if (m_sizeHandler)
        m_sizeHandler(size);
}

// Turns closing lists and focus changes into reports. Any closing counts, also one without a new
// choice, so the current value may be sent again. The timers are bound to this bar and do not fire
// once it is gone. Events are passed on to the base class and not swallowed here.
bool CTextAttrBar::eventFilter(QObject* watched, QEvent* event)
{
    // A list closing: the choice is taken once the box has applied it,
    // which it does after the list is gone.
    if (event->type() == QEvent::Hide && watched == m_pFaces->view()->window())
        QTimer::singleShot(0, this, [this] { SendFace(); });
    else if (event->type() == QEvent::Hide && watched == m_pSizes->view()->window())
        QTimer::singleShot(0, this, [this] { SendSize(); });
    else if (watched == m_pSizes || watched == m_pSizes->lineEdit())
        WatchSizeFocus(*event);
    return QToolBar::eventFilter(watched, event);
}

// Reports the size once per visit to the box. The flag is set on entry and cleared on a real
// leaving, so a second FocusOut, from the box or its line edit, sends nothing.
void CTextAttrBar::WatchSizeFocus(const QEvent& event)
{
    if (event.type() == QEvent::FocusIn) {
        m_bSizeFocused = true;
        return;
    }
    if (event.type() != QEvent::FocusOut || !m_bSizeFocused)
        return;
    // The list opening takes the focus for a moment; that is no leaving.
    QWidget* now = QApplication::focusWidget();
    // Focus passing between the box and its own line edit also counts as staying.
    const bool stillInBox = now && (now == m_pSizes || m_pSizes->isAncestorOf(now));
    if (static_cast<const QFocusEvent&>(event).reason() == Qt::PopupFocusReason || stillInBox)
        return;
    // Cleared before sending, so that focus changes caused by the handler do not send the size a
    // second time.
    m_bSizeFocused = false;
    SendSize();
}

void CTextAttrBar::mousePressEvent(QMouseEvent* event)
{
    // A click on the bar itself ends typing in the size box.
    setFocus(Qt::MouseFocusReason);
    QToolBar::mousePressEvent(event);
}

void CTextAttrBar::ShowFaceName(const std::string& face)
{
    const QString name = FromStored(face);
    int index = m_pFaces->findText(name, Qt::MatchFixedString);
    // A face the project names that this machine lacks (Arial, drawn with
    // its metric twin) is still the project's face: it is shown and kept.
    if (index < 0 && !name.isEmpty()) {
        // Inserting can shift or set the current item; signals are held back for that step alone
        // and work again for the selection below.
        const QSignalBlocker blocker(m_pFaces);
        m_pFaces->insertItem(0, name);
        index = 0;
    }
    // Only an empty name can still be at -1 here, and it selects the first entry.
    m_pFaces->setCurrentIndex(std::max(index, 0));
}

void CTextAttrBar::ShowSize(int points)
{
    const QString text = QString::number(points);
    int index = m_pSizes->findText(text, Qt::MatchExactly);
    // A size outside the list, such as 11, is appended after the last entry and stays there, so
    // showing it again finds it and adds no duplicate.
    if (index < 0) {
        m_pSizes->addItem(text, points);
        index = m_pSizes->count() - 1;
    }
    m_pSizes->setCurrentIndex(index);
}

void CTextAttrBar::ShowTextColor(COLORREF color)
{
    m_pTextColor->SetColor(color);
}

void CTextAttrBar::ShowHiliteColor(COLORREF color)
{
    m_pHiliteColor->SetColor(color);
}

bool CTextAttrBar::ChooseTextColor()
{
    // Hands back the button's own answer; the button was given its chooser in CreateColorButtons.
    return m_pTextColor->Choose();
}

bool CTextAttrBar::ChooseHiliteColor()
{
    return m_pHiliteColor->Choose();
}

void CTextAttrBar::RefreshTextAttributes()
{
    const ConsoleSettings& settings = m_env.Settings();
    const LOGFONT& font = settings.m_defaultFont;
    ShowFaceName(std::string(font.lfFaceName, strnlen(font.lfFaceName, sizeof font.lfFaceName)));
    // A negative lfHeight is a character height in pixels, so the result is negated to give
    // points: at 96 pixels per inch, -16 gives 72 * 16 / 96 = 12. ShowSize then adds the size if
    // the list lacks it.
    ShowSize(-MulDiv(72, font.lfHeight, CScreenMetrics::LogicalPixelsPerInchY()));
    ShowTextColor(settings.m_crDefaultText);
    ShowHiliteColor(settings.m_crDefaultHilite);
}

}  // namespace designer
