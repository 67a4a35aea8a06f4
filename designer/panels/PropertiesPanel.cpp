/*
 * Shows the values that the selected objects share and turns a finished entry into one undoable
 * step. Refresh reads the highlighted objects into the fields and leaves a field empty where they
 * differ. An entry calls one of the Apply methods, which checks it, makes a command for each
 * object that would change and gathers them in a CMultiCmd for Apply to run through the access
 * object. An entry that cannot be used ends in Refresh, which puts the present values back.
 * m_bRefreshing keeps the signals of a refresh from being taken for entries.
 */
#include "designer/panels/PropertiesPanel.h"

#include "model/ConsoleFrame.h"
#include "model/ImageObject.h"
#include "model/LinkObject.h"
#include "model/ObjectProps.h"
#include "platform/gui/QtStoredText.h"
#include "platform/core/ScreenMetrics.h"
#include "resources/StringTables.h"
#include "model/TextObject.h"
#include "designer/panels/SelectionAccess.h"
#include "designer/undo/ImagePropsCmd.h"
#include "designer/undo/LinkPropsCmd.h"
#include "designer/undo/MoveObjectCmd.h"
#include "designer/undo/MultiCmd.h"
#include "designer/undo/ResizeLinkCmd.h"
#include "designer/undo/TextPropsCmd.h"
#include "designer/undo/UndoStack.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace designer {

namespace {

constexpr int kPropertiesTitle = strings::designer::kPropertiesTitle;
constexpr int kLeftLabel = strings::designer::kLeftPositionEmpty;
constexpr int kTopLabel = strings::designer::kTopPositionEmpty;
constexpr int kWidthLabel = strings::designer::kWidthLabel;
constexpr int kHeightLabel = strings::designer::kHeightLabel;
constexpr int kTextLabel = strings::designer::kTextLabel;
constexpr int kTransparentLabel = strings::designer::kTransparentLabel;
constexpr int kCommandLabel = strings::designer::kCommandLabel;
constexpr int kTargetLabel = strings::designer::kObjectTargetLabel;
// In the order of the index called which below: the text color, then the highlight color.
constexpr int kColorLabels[2] = {61578, 61579};
constexpr int kFaceLabel = strings::designer::kFontLabel;
constexpr int kSizeLabel = strings::designer::kSizeLabel;
// The largest size the field takes, in points.
constexpr int kMaxPoints = 500;

// The sign of lfHeight tells how the height is measured, not how large it is, so it is dropped. At
// 96 pixels per inch a height of -16 gives 16 * 72 / 96 = 12 points; -18 gives 13.5, which rounds
// to 14.
int PointsOf(const LOGFONT& font)
{
    return int(std::lround(std::abs(font.lfHeight) * 72.0 / CScreenMetrics::LogicalPixelsPerInchY()));
}

// The length is bounded by the array, so a name that fills it with no closing zero is not read
// past its end.
std::string FaceOf(const LOGFONT& font)
{
    return std::string(font.lfFaceName, strnlen(font.lfFaceName, sizeof font.lfFaceName));
}
// The link commands' names, in the order of their numbers.
constexpr int kFirstCommandName = strings::designer::kQuitCommand;

QString Text(int id)
{
    return QString::fromStdString(DesignerStrings().Text(id));
}

// The value all of them share, or nothing.
template <typename T, typename Get>
std::optional<T> Shared(const std::vector<CScreenObject*>& objects, Get get)
{
    // Without objects there is no first value to compare with; the fields then show empty.
    if (objects.empty())
        return std::nullopt;
    const T first = get(*objects.front());
    for (const CScreenObject* o : objects)
        if (!(get(*o) == first))
            return std::nullopt;
    return first;
}

void ShowNumber(QLineEdit* field, std::optional<int> value)
{
    field->setText(value ? QString::number(*value) : QString());
}

// Nothing is returned for an empty field or for one that holds no number, which keeps both apart
// from a real 0.
std::optional<int> NumberIn(const QLineEdit* field)
{
    bool ok = false;
    const int value = field->text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Edges may touch: right and bottom lie one past the last pixel, so a rectangle equal to the
// bounds is inside.
bool Inside(const RECT& r, const RECT& bounds)
{
    return r.left >= bounds.left && r.top >= bounds.top && r.right <= bounds.right && r.bottom <= bounds.bottom;
}

// Two digits for each part, padded with a zero, so that ColorIn can read the text back: RGB(255,
// 128, 0) gives #FF8000.
QString ColorText(COLORREF c)
{
    return QStringLiteral("#%1%2%3")
        .arg(GetRValue(c), 2, 16, QLatin1Char('0'))
        .arg(GetGValue(c), 2, 16, QLatin1Char('0'))
        .arg(GetBValue(c), 2, 16, QLatin1Char('0'))
        .toUpper();
}

std::optional<COLORREF> ColorIn(const QLineEdit* field)
{
    const QString text = field->text().trimmed();
    bool ok = false;
    const unsigned value = text.mid(1).toUInt(&ok, 16);
    // The number alone is not enough, as toUInt also takes fewer digits: #FFF would pass as
    // 0x000FFF. Seven characters with the leading # are asked for.
    if (!ok || text.size() != 7 || !text.startsWith(QLatin1Char('#')))
        return std::nullopt;
    // The text has red first, while a COLORREF holds red in its lowest byte, so the parts are
    // taken out one by one. For #FF8000 the shifts and casts give 0xFF, 0x80 and 0x00.
    return RGB(std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value));
}

// Where a link's command sends it, in the field that command uses: a
// frame's number, an address, or a file or folder.
std::string TargetOf(const ObjectProps& props)
{
    // A frame number becomes text, so that links of every command can be compared and shown in the
    // same field.
    switch (props.command) {
    case kJumpToFrame: return std::to_string(props.frame);
    case kWebHyperlink: return props.url;
    default: return props.target;
    }
}

// False for a frame number that is none.
bool SetTarget(ObjectProps& props, const std::string& target)
{
    switch (props.command) {
    case kJumpToFrame: {
        bool ok = false;
        const int frame = QString::fromStdString(target).trimmed().toInt(&ok);
        // props keeps its old frame when the text is no number, and the caller learns of it from
        // the result.
        if (ok)
            props.frame = frame;
        return ok;
    }
    case kWebHyperlink: props.url = target; return true;
    default: props.target = target; return true;
    }
}

}  // namespace

CPropertiesPanel::CPropertiesPanel(QWidget* parent) : QDockWidget(Text(kPropertiesTitle), parent)
{
    // The name must differ from that of any other dock in the window, since saved layouts are
    // matched by it.
    setObjectName(QStringLiteral("61571"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(5, 5, 5, 5);

    auto* place = new QWidget(content);
    auto* placeForm = new QFormLayout(place);
    placeForm->setContentsMargins(0, 0, 0, 0);
    m_pLeft = AddNumberField(place, kLeftLabel);
    m_pTop = AddNumberField(place, kTopLabel);
    m_pWidth = AddNumberField(place, kWidthLabel);
    m_pHeight = AddNumberField(place, kHeightLabel);
    layout->addWidget(place);
    // editingFinished comes on Return and also when the focus leaves, often with nothing altered.
    // The Apply methods therefore compare the entry with each object and make no command where
    // they agree.
    connect(m_pLeft, &QLineEdit::editingFinished, this, [this] { ApplyPlace(true); });
    connect(m_pTop, &QLineEdit::editingFinished, this, [this] { ApplyPlace(false); });
    connect(m_pWidth, &QLineEdit::editingFinished, this, [this] { ApplySize(true); });
    connect(m_pHeight, &QLineEdit::editingFinished, this, [this] { ApplySize(false); });

    m_pTextPart = new QWidget(content);
    auto* textForm = new QFormLayout(m_pTextPart);
    textForm->setContentsMargins(0, 0, 0, 0);
    m_pText = new QLineEdit(m_pTextPart);
    textForm->addRow(Text(kTextLabel), m_pText);
    for (int which = 0; which < 2; ++which) {
        m_pColors[which] = new QLineEdit(m_pTextPart);
        // An empty field does not match the pattern either. So a field left empty by differing
        // colors sends no editingFinished, and passing through it changes no color.
        m_pColors[which]->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("#[0-9A-Fa-f]{6}")), m_pColors[which]));
        m_pColors[which]->installEventFilter(this);
        textForm->addRow(Text(kColorLabels[which]), m_pColors[which]);
        connect(m_pColors[which], &QLineEdit::editingFinished, this, [this, which] { ApplyColor(which); });
    }
    m_pFace = new QLineEdit(m_pTextPart);
    textForm->addRow(Text(kFaceLabel), m_pFace);
    connect(m_pFace, &QLineEdit::editingFinished, this, [this] { ApplyFont(true); });
    m_pSize = new QLineEdit(m_pTextPart);
    m_pSize->setValidator(new QIntValidator(1, kMaxPoints, m_pSize));
    m_pSize->installEventFilter(this);
    textForm->addRow(Text(kSizeLabel), m_pSize);
    connect(m_pSize, &QLineEdit::editingFinished, this, [this] { ApplyFont(false); });
    layout->addWidget(m_pTextPart);
    connect(m_pText, &QLineEdit::editingFinished, this, [this] { ApplyText(); });

    m_pImagePart = new QWidget(content);
    auto* imageForm = new QVBoxLayout(m_pImagePart);
    imageForm->setContentsMargins(0, 0, 0, 0);
    m_pTransparent = new QCheckBox(Text(kTransparentLabel), m_pImagePart);
    imageForm->addWidget(m_pTransparent);
    layout->addWidget(m_pImagePart);
    // Qt sends clicked for the user's clicks but not for setCheckState, so Refresh does not set
    // this off.
    connect(m_pTransparent, &QCheckBox::clicked, this, [this] { ApplyTransparent(); });

    m_pLinkPart = new QWidget(content);
    auto* linkForm = new QFormLayout(m_pLinkPart);
    linkForm->setContentsMargins(0, 0, 0, 0);
    m_pCommand = new QComboBox(m_pLinkPart);
    // The command number goes along as the item's data: Refresh finds the entry by it and
    // ApplyCommand reads it back, so neither depends on the position in the box.
    for (int command = kQuit; command <= kExploreFolder; ++command)
        m_pCommand->addItem(Text(kFirstCommandName + command), command);
    m_pTarget = new QLineEdit(m_pLinkPart);
    linkForm->addRow(Text(kCommandLabel), m_pCommand);
    linkForm->addRow(Text(kTargetLabel), m_pTarget);
    layout->addWidget(m_pLinkPart);
    // activated comes from the user's choice alone, unlike currentIndexChanged, which
    // setCurrentIndex in Refresh would send as well.
    connect(m_pCommand, &QComboBox::activated, this, [this] { ApplyCommand(); });
    connect(m_pTarget, &QLineEdit::editingFinished, this, [this] { ApplyTarget(); });

    // The window keeps its size whatever kind is selected: the frame's
    // editor beside it neither moves nor repaints at each selection.
    for (QWidget* part : {m_pTextPart, m_pImagePart, m_pLinkPart}) {
        QSizePolicy policy = part->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        part->setSizePolicy(policy);
    }
    layout->addStretch(1);
    setWidget(content);
    // With no frame yet, this disables the number fields and hides the parts for the three kinds.
    Refresh();
}

CPropertiesPanel::~CPropertiesPanel()
{
    if (m_pHistory)
        m_pHistory->RemoveListener(this);
    // The fields go after this part of the panel: one that had the focus
    // finishes its editing as it goes, with nothing left to apply it to.
    for (const QObject* field : findChildren<QObject*>())
        disconnect(field, nullptr, this, nullptr);
}

QLineEdit* CPropertiesPanel::AddNumberField(QWidget* parent, int label)
{
    auto* field = new QLineEdit(parent);
    // The editor's coordinates are 16-bit, as the status bar shows them.
    field->setValidator(new QIntValidator(-32768, 32767, field));
    // The parent must already have its QFormLayout: the cast is not checked.
    static_cast<QFormLayout*>(parent->layout())->addRow(Text(label), field);
    field->installEventFilter(this);
    return field;
}

bool CPropertiesPanel::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QLineEdit*>(watched);
    const bool entered = event->type() == QEvent::KeyPress &&
                         (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                          static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
    // QLineEdit holds back editingFinished while its validator rejects the text, so no Apply
    // method would run and the bad entry would stay. Emptying a width and leaving the field, for
    // one, brings the old width back here. The event still goes on to the field.
    if (field && (entered || event->type() == QEvent::FocusOut) && !field->hasAcceptableInput())
        Refresh();
    return QDockWidget::eventFilter(watched, event);
}

void CPropertiesPanel::Show(CConsoleFrame* frame, CUndoStack* history, CSelectionAccess* access)
{
    // For the same frame the fields are left alone; a change of its selection comes in through
    // FollowSelection.
    if (frame == m_pFrame && history == m_pHistory) {
        m_pAccess = access;
        return;
    }
    if (m_pHistory)
        m_pHistory->RemoveListener(this);
    m_pFrame = frame;
    // No frame means no history and no access, whatever the caller passed.
    m_pHistory = frame ? history : nullptr;
    m_pAccess = frame ? access : nullptr;
    if (m_pHistory)
        m_pHistory->AddListener(this);
    Refresh();
}

void CPropertiesPanel::FollowSelection()
{
    Refresh();
}

void CPropertiesPanel::FrameChanged(FrameChange change)
{
    // Lets go of the frame before its objects are gone; with no frame, Selection is empty and the
    // fields are cleared.
    if (change == FrameChange::Closed)
        Show(nullptr, nullptr, nullptr);
    else
        Refresh();
}

// Read anew from the frame at each call, in stacking order. No list of objects is kept between
// calls, so none can point to an object deleted since.
std::vector<CScreenObject*> CPropertiesPanel::Selection() const
{
    std::vector<CScreenObject*> selection;
    if (m_pFrame)
        for (CScreenObject* o : m_pFrame->Objects())
            if (o->IsHighlighted())
                selection.push_back(o);
    return selection;
}

// An empty selection has to be refused explicitly, as all_of is true for an empty range. The
// methods that cast the objects to one kind depend on this answer.
bool CPropertiesPanel::AllOfKind(const std::vector<CScreenObject*>& selection, int kind) const
{
    return !selection.empty() &&
           std::all_of(selection.begin(), selection.end(), [kind](const CScreenObject* o) { return o->GetType() == kind; });
}

void CPropertiesPanel::Refresh()
{
    // Disabling or hiding the field that has the focus takes the focus away, which can finish its
    // editing in the middle of the refresh. The Apply methods test this flag and then apply
    // nothing.
    m_bRefreshing = true;
    const std::vector<CScreenObject*> selection = Selection();
    const bool any = !selection.empty();
    const bool links = AllOfKind(selection, kLinkObject);
    for (QLineEdit* field : {m_pLeft, m_pTop})
        field->setEnabled(any);
    // Width and height are shown for any kind but can be edited for links alone, the kind
    // ApplySize accepts.
    for (QLineEdit* field : {m_pWidth, m_pHeight})
        field->setEnabled(links);
    // Two objects with their left sides at 10 and 10 show 10; at 10 and 30 they leave the field
    // empty.
    ShowNumber(m_pLeft, Shared<int>(selection, [](const CScreenObject& o) { return int(o.GetRect()->left); }));
    ShowNumber(m_pTop, Shared<int>(selection, [](const CScreenObject& o) { return int(o.GetRect()->top); }));
    ShowNumber(m_pWidth, Shared<int>(selection, [](const CScreenObject& o) { return int(o.GetRect()->Width()); }));
    ShowNumber(m_pHeight, Shared<int>(selection, [](const CScreenObject& o) { return int(o.GetRect()->Height()); }));

    const bool texts = AllOfKind(selection, kTextObject);
    m_pTextPart->setVisible(texts);
    // The function runs on any selection, so it must test the kind before the cast. What it gives
    // for other kinds is not shown, since texts is then false.
    const auto words = Shared<std::string>(selection, [](const CScreenObject& o) {
        return o.GetType() == kTextObject ? std::string(static_cast<const CTextObject&>(o).GetText()) : std::string();
    });
    m_pText->setText(texts && words ? FromStored(*words) : QString());
    // A field of one line: words of several lines are changed in the dialog.
    m_pText->setEnabled(texts && (!words || words->find_first_of("\r\n") == std::string::npos));
    for (int which = 0; which < 2; ++which) {
        const auto color = Shared<COLORREF>(selection, [which](const CScreenObject& o) {
            if (o.GetType() != kTextObject)
                return COLORREF(0);
            const auto& text = static_cast<const CTextObject&>(o);
            return which == 0 ? text.GetTextColor() : text.GetHiliteColor();
        });
        m_pColors[which]->setText(texts && color ? ColorText(*color) : QString());
        m_pColors[which]->setEnabled(texts);
    }
    // Null both for another kind and for a text that has no font yet; the two uses below give a
    // neutral value for it.
    const auto fontOf = [](const CScreenObject& o) -> const CFont* {
        return o.GetType() == kTextObject ? static_cast<const CTextObject&>(o).GetFont() : nullptr;
    };
    const auto face = Shared<std::string>(selection, [&](const CScreenObject& o) {
        const CFont* font = fontOf(o);
        return font ? FaceOf(font->GetLogFont()) : std::string();
    });
    const auto points = Shared<int>(selection, [&](const CScreenObject& o) {
        const CFont* font = fontOf(o);
        return font ? PointsOf(font->GetLogFont()) : 0;
    });
    m_pFace->setText(texts && face ? FromStored(*face) : QString());
    ShowNumber(m_pSize, texts ? points : std::nullopt);
    m_pFace->setEnabled(texts);
    m_pSize->setEnabled(texts);

    const bool images = AllOfKind(selection, kImageObject);
    m_pImagePart->setVisible(images);
    const auto transparent = Shared<bool>(selection, [](const CScreenObject& o) {
        return o.GetType() == kImageObject && static_cast<const CImageObject&>(o).IsTransparent();
    });
    // A third state is allowed just while the images differ. Left on, it would make a click on a
    // clear box stop at the partial state instead of checking it.
    m_pTransparent->setTristate(!transparent);
    m_pTransparent->setCheckState(!transparent ? Qt::PartiallyChecked : *transparent ? Qt::Checked : Qt::Unchecked);

    m_pLinkPart->setVisible(links);
    const auto props = [](const CScreenObject& o) {
        ObjectProps p;
        o.GetProps(p);
        return p;
    };
    const auto command = Shared<int>(selection, [&](const CScreenObject& o) { return int(props(o).command); });
    // -1 leaves the box blank. That happens for links with different commands, and also when
    // findData meets a command that the box does not list.
    m_pCommand->setCurrentIndex(links && command ? m_pCommand->findData(*command) : -1);
    const auto target = Shared<std::string>(selection, [&](const CScreenObject& o) { return TargetOf(props(o)); });
    m_pTarget->setText(links && target ? FromStored(*target) : QString());
    m_bRefreshing = false;
}

// Takes over the command; null stands for nothing to change. ApplyText, ApplyColor, ApplyFont,
// ApplyCommand and ApplyTarget do not test the access object themselves and rely on the test here.
void CPropertiesPanel::Apply(std::unique_ptr<CUndoCommand> command)
{
    if (command && m_pAccess)
        m_pAccess->Run(std::move(command));
    // Done, the history's notice has shown it; refused, the fields go back.
    Refresh();
}

void CPropertiesPanel::ApplyPlace(bool horizontal)
{
    const std::optional<int> value = NumberIn(horizontal ? m_pLeft : m_pTop);
    const std::vector<CScreenObject*> selection = Selection();
    if (m_bRefreshing || !value || selection.empty() || !m_pAccess) {
        Refresh();
        return;
    }
    const RECT bounds = m_pAccess->Bounds();
    auto multi = std::make_unique<CMultiCmd>();
    for (CScreenObject* o : selection) {
        const RECT& r = *o->GetRect();
        // The distance is worked out per object, as all of them go to the same coordinate. With 50
        // typed for objects at 10 and 50, the first moves by 40 and the second is skipped.
        const int dx = horizontal ? *value - r.left : 0;
        const int dy = horizontal ? 0 : *value - r.top;
        if (dx == 0 && dy == 0)
            continue;
        // As a move in the editor: no object leaves the window.
        if (!Inside({r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}, bounds)) {
            // One object that would leave the bounds refuses the entry for all. The commands made
            // so far are dropped without having run, and their objects were already put back, so
            // nothing has moved.
            Refresh();
            return;
        }
        // The command is made from where the object stands and where it
        // will: put there for the making, back for the command to do it.
        const POINT origin = o->SaveOrigin();
        o->Offset(dx, dy);
        multi->Add(std::make_unique<CMoveObjectCmd>(*o, origin));
        o->Offset(-dx, -dy);
    }
    // An empty set becomes null, so that an entry without effect adds no step to the history.
    Apply(multi->IsEmpty() ? nullptr : std::move(multi));
}

void CPropertiesPanel::ApplySize(bool horizontal)
{
    const std::optional<int> value = NumberIn(horizontal ? m_pWidth : m_pHeight);
    const std::vector<CScreenObject*> selection = Selection();
    if (m_bRefreshing || !value || !AllOfKind(selection, kLinkObject) || !m_pAccess) {
        Refresh();
        return;
    }
    const RECT bounds = m_pAccess->Bounds();
    auto multi = std::make_unique<CMultiCmd>();
    for (CScreenObject* o : selection) {
        const RECT before = *o->GetRect();
        // The left and top sides stay and the opposite side moves: a link from 20 to 80 given a
        // width of 100 ends at 120.
        RECT after = before;
        (horizontal ? after.right : after.bottom) = (horizontal ? after.left : after.top) + *value;
        // Tested before the limits, so a link that already has this size is passed over even if it
        // breaks them.
        if (after == before)
            continue;
        // As a resize in the editor: at least 5 pixels, inside the window.
        if (*value < kMinLinkSide || !Inside(after, bounds)) {
            Refresh();
            return;
        }
        auto* link = static_cast<CLinkObject*>(o);
        link->SetRect(after);
        multi->Add(std::make_unique<CResizeLinkCmd>(*link, before));
        // As with a move, the command is made while the link has its new rectangle and is handed
        // the old one; the link then waits in its old place for the command to run.
        link->SetRect(before);
    }
    Apply(multi->IsEmpty() ? nullptr : std::move(multi));
}

// Calls change with copies of each text's values and makes a command from them where it returns
// true; the text itself is not touched. The caller must have checked that all selected objects are
// texts, because the cast below is not checked.
void CPropertiesPanel::ApplyToTexts(const std::function<bool(std::string&, LOGFONT&, COLORREF&, COLORREF&)>& change)
{
    auto multi = std::make_unique<CMultiCmd>();
    for (CScreenObject* o : Selection()) {
        auto* text = static_cast<CTextObject*>(o);
        // A text without a font yet takes one when it is first drawn: nothing to keep.
        if (!text->GetFont())
            continue;
        std::string words(text->GetText());
        LOGFONT font = text->GetFont()->GetLogFont();
        COLORREF textColor = text->GetTextColor();
        COLORREF hiliteColor = text->GetHiliteColor();
        if (!change(words, font, textColor, hiliteColor))
            continue;
        // The position goes into the command as it is, since none of these entries moves the text.
        const RECT& r = *text->GetRect();
        multi->Add(std::make_unique<CTextPropsCmd>(*text, std::move(words), font, textColor, hiliteColor,
                                                   POINT{r.left, r.top}));
    }
    Apply(multi->IsEmpty() ? nullptr : std::move(multi));
}

void CPropertiesPanel::ApplyText()
{
    // A disabled field is refused too: it stands for words of several lines, which one line would
    // overwrite.
    if (m_bRefreshing || !AllOfKind(Selection(), kTextObject) || !m_pText->isEnabled()) {
        Refresh();
        return;
    }
    const std::string typed = ToStored(m_pText->text());
    ApplyToTexts([&](std::string& words, LOGFONT&, COLORREF&, COLORREF&) {
        // exchange stores the typed words and returns the former ones, so one expression both
        // makes the change and tells whether there was any.
        return std::exchange(words, typed) != typed;
    });
}

void CPropertiesPanel::ApplyColor(int which)
{
    const std::optional<COLORREF> color = ColorIn(m_pColors[which]);
    if (m_bRefreshing || !color || !AllOfKind(Selection(), kTextObject)) {
        Refresh();
        return;
    }
    ApplyToTexts([&](std::string&, LOGFONT&, COLORREF& text, COLORREF& hilite) {
        // which picks the color to replace; the other keeps the value read from the text.
        return std::exchange(which == 0 ? text : hilite, *color) != *color;
    });
}

void CPropertiesPanel::ApplyFont(bool face)
{
    const std::string typedFace = ToStored(m_pFace->text().trimmed());
    const std::optional<int> points = NumberIn(m_pSize);
    // A face must be named, and fit the font's field with its end.
    const bool named = !typedFace.empty() && typedFace.size() < sizeof LOGFONT{}.lfFaceName;
    // Just the edited field is checked: a new face goes through although texts of different sizes
    // leave the size empty, and the other way round.
    if (m_bRefreshing || !AllOfKind(Selection(), kTextObject) || (face ? !named : !points)) {
        Refresh();
        return;
    }
    ApplyToTexts([&](std::string&, LOGFONT& font, COLORREF&, COLORREF&) {
        if (face) {
            if (FaceOf(font) == typedFace)
                return false;
            // The whole array is cleared first, so a shorter name leaves no tail of the longer one
            // and is closed by a zero.
            std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
            std::memcpy(font.lfFaceName, typedFace.data(), typedFace.size());
            return true;
        }
        // Sizes are compared in points, as shown, not in pixels. At 96 pixels per inch a height of
        // -18 shows as 14; confirming 14 keeps it, where the conversion below would make it -19.
        if (PointsOf(font) == *points)
            return false;
        // A negative height asks for the size of the characters without the internal leading,
        // which is what a point size means. 12 points at 96 pixels per inch give -16.
        font.lfHeight = -int(std::lround(*points * CScreenMetrics::LogicalPixelsPerInchY() / 72.0));
        return true;
    });
}

void CPropertiesPanel::ApplyTransparent()
{
    const std::vector<CScreenObject*> selection = Selection();
    // The image commands take the fitter by reference, so without one no command can be made and
    // the box goes back.
    CObjectFitter* fitter = m_pAccess ? m_pAccess->Fitter() : nullptr;
    if (m_bRefreshing || !AllOfKind(selection, kImageObject) || !fitter) {
        Refresh();
        return;
    }
    // A click on a box showing a mix makes them all transparent.
    const bool transparent = m_pTransparent->checkState() != Qt::Unchecked;
    auto multi = std::make_unique<CMultiCmd>();
    for (CScreenObject* o : selection) {
        auto* image = static_cast<CImageObject*>(o);
        if (image->IsTransparent() == transparent)
            continue;
        // The command takes a full set of image values; the files and the position are read here
        // and passed on as they are, so that transparency alone changes.
        ObjectProps p;
        image->GetProps(p);
        multi->Add(std::make_unique<CImagePropsCmd>(*fitter, *image, p.imageFile, p.hasHiliteImage, p.hiliteImageFile,
                                                    transparent, POINT{p.rect.left, p.rect.top}));
    }
    Apply(multi->IsEmpty() ? nullptr : std::move(multi));
}

void CPropertiesPanel::ApplyCommand()
{
    const std::vector<CScreenObject*> selection = Selection();
    // With no entry chosen the index is -1 and the data is an invalid QVariant, which the test
    // below refuses.
    const QVariant chosen = m_pCommand->currentData();
    if (m_bRefreshing || !AllOfKind(selection, kLinkObject) || !chosen.isValid()) {
        Refresh();
        return;
    }
    auto multi = std::make_unique<CMultiCmd>();
    for (CScreenObject* o : selection) {
        ObjectProps p;
        o->GetProps(p);
        if (p.command == chosen.toInt())
            continue;
        // The link's other values stay as read. The target field then shows whatever the link
        // holds for its new command, since TargetOf picks the value by command.
        p.command = chosen.toInt();
        multi->Add(std::make_unique<CLinkPropsCmd>(*static_cast<CLinkObject*>(o), p));
    }
    Apply(multi->IsEmpty() ? nullptr : std::move(multi));
}

void CPropertiesPanel::ApplyTarget()
{
    const std::vector<CScreenObject*> selection = Selection();
    if (m_bRefreshing || !AllOfKind(selection, kLinkObject)) {
        Refresh();
        return;
    }
    const std::string target = ToStored(m_pTarget->text());
    auto multi = std::make_unique<CMultiCmd>();
    for (CScreenObject* o : selection) {
        ObjectProps p;
        o->GetProps(p);
        // Compared in the form the field shows, so leaving the field unaltered makes no command
        // for links that share the target.
        if (TargetOf(p) == target)
            continue;
        // The text goes where each link's own command keeps it: 3 typed for a jump and a file link
        // sets frame 3 in one and the path 3 in the other. If a jump cannot take the text, the
        // entry is refused for all links; no command has run by then, so none is changed.
        if (!SetTarget(p, target)) {
            Refresh();
            return;
        }
        multi->Add(std::make_unique<CLinkPropsCmd>(*static_cast<CLinkObject*>(o), p));
    }
    Apply(multi->IsEmpty() ? nullptr : std::move(multi));
}

}  // namespace designer
