/*
 * Keeps a list of a frame's objects in step with the frame, in both directions. Show takes the
 * frame and joins its history; a notice from the history refills the rows through Fill, which ends
 * by copying the frame's highlights onto them in FollowSelection. What the user does in the list
 * goes the other way, through the access object: a selection, a reorder command, a deletion or a
 * request for the properties. m_rows pairs rows with objects by index, so it has to change
 * whenever the widget's rows do. m_bFilling marks the panel's own changes, so that their signals
 * are not taken for the user's.
 */
#include "designer/panels/ObjectsPanel.h"

#include "model/ConsoleFrame.h"
#include "model/ImageObject.h"
#include "model/LinkObject.h"
#include "model/ObjectProps.h"
#include "platform/gui/QtStoredText.h"
#include "resources/StringTables.h"
#include "model/TextObject.h"
#include "designer/art/DesignerArt.h"
#include "designer/panels/SelectionAccess.h"
#include "designer/shell/CommandIds.h"
#include "designer/undo/ReorderCmd.h"
#include "designer/undo/UndoStack.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>

namespace designer {

namespace {

// The link commands' names, in the order of their numbers.
constexpr int kFirstCommandName = strings::designer::kQuitCommand;
constexpr int kObjectsTitle = strings::designer::kObjectsTitle;
// The last command that Describe looks up by name; a number above it is shown as digits.
constexpr int kMaxCommand = kExploreFolder;

}  // namespace

CObjectsPanel::CObjectsPanel(QWidget* parent)
    : QDockWidget(QString::fromStdString(DesignerStrings().Text(kObjectsTitle)), parent), m_pList(new QListWidget)
{
    // QMainWindow knows a dock by its object name when it saves and restores a layout, so another
    // name here would lose the saved place.
    setObjectName(QStringLiteral("61570"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    // The order is the one Fill counts in: 0 text, 1 image, 2 link.
    m_icons[0] = OwnCommandIcon(cmd::kText);
    m_icons[1] = OwnCommandIcon(cmd::kImage);
    m_icons[2] = OwnCommandIcon(cmd::kLink);
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pList->setDragDropMode(QAbstractItemView::InternalMove);
    m_pList->setDefaultDropAction(Qt::MoveAction);
    // All rows are as high as one: the list need not measure 10,000 of them.
    m_pList->setUniformItemSizes(true);
    // Key presses go to the list, which has the focus, and not to the dock around it; the filter
    // lets the panel see Delete first.
    m_pList->installEventFilter(this);
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(m_pList);
    setWidget(content);
    resize(200, height());

    // Qt sends this signal for changes made by code too, which is why SelectionEdited tests
    // m_bFilling.
    connect(m_pList, &QListWidget::itemSelectionChanged, this, [this] { SelectionEdited(); });
    connect(m_pList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (CScreenObject* object = ObjectAt(m_pList->row(item)); object && m_pAccess)
            m_pAccess->OpenProperties(*object);
    });
    // A drag of several rows moves them one by one: the new order is taken
    // once they all stand, as one step.
    connect(m_pList->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int first, int last, const QModelIndex&, int destination) {
                if (m_bFilling)
                    return;
                // m_rows is moved at once, not in the queued call: the next signal of the same
                // drag counts its rows as they stand after this one.
                RowsMoved(first, last, destination);
                if (m_bOrderPending)
                    return;
                m_bOrderPending = true;
                // Queued, the call runs once control is back in the event loop. A drag that sends
                // three signals moves m_rows three times but posts one ApplyRowOrder, as the flag
                // holds back the other two.
                QMetaObject::invokeMethod(this, [this] { ApplyRowOrder(); }, Qt::QueuedConnection);
            });
}

CObjectsPanel::~CObjectsPanel()
{
    // Without this the history would keep a pointer to a destroyed listener.
    if (m_pHistory)
        m_pHistory->RemoveListener(this);
}

void CObjectsPanel::Show(CConsoleFrame* frame, CUndoStack* history, CSelectionAccess* access)
{
    // The rows are not refilled here, so the list keeps its scroll position and selection; the
    // access object alone may have changed.
    if (frame == m_pFrame && history == m_pHistory) {
        m_pAccess = access;
        return;
    }
    // The old history has to be left before m_pHistory is overwritten, or its pointer to this
    // panel could no longer be withdrawn.
    if (m_pHistory)
        m_pHistory->RemoveListener(this);
    m_pFrame = frame;
    m_pHistory = frame ? history : nullptr;
    m_pAccess = frame ? access : nullptr;
    if (m_pHistory)
        m_pHistory->AddListener(this);
    Fill();
}

CScreenObject* CObjectsPanel::ObjectAt(int row) const
{
    // The sign is tested before the cast, since -1, which QListWidget::row gives for an item it
    // does not hold, would become a huge index.
    return row >= 0 && std::size_t(row) < m_rows.size() ? m_rows[std::size_t(row)] : nullptr;
}

// With rows A B C D, moving rows 0 to 1 before row 3 takes out A and B, lowers the destination
// from 3 to 1 and gives C A B D. A move upwards needs no such correction, as the rows taken out
// lie below the destination.
void CObjectsPanel::RowsMoved(int first, int last, int destination)
{
    if (first < 0 || last < first || std::size_t(last) >= m_rows.size())
        return;
    const std::vector<CScreenObject*> moved(m_rows.begin() + first, m_rows.begin() + last + 1);
    m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
    // The destination counts the rows before the move.
    const int to = destination > last ? destination - int(moved.size()) : destination;
    m_rows.insert(m_rows.begin() + std::clamp(to, 0, int(m_rows.size())), moved.begin(), moved.end());
}

QString CObjectsPanel::Describe(const CScreenObject& object)
{
    switch (object.GetType()) {
    case kTextObject: {
        // The first line of the words: a row holds one.
        const std::string_view text = static_cast<const CTextObject&>(object).GetText();
        // Text without a line break gives npos, and substr then takes all of it.
        return FromStored(text.substr(0, text.find_first_of("\r\n")));
    }
    case kImageObject: return FromStored(static_cast<const CImageObject&>(object).GetImageName());
    case kLinkObject: {
        ObjectProps props;
        object.GetProps(props);
        // Names are found by adding the command to the first name's id, so a command outside the
        // range must not get that far: it would fetch some other string.
        QString text = props.command >= 0 && props.command <= kMaxCommand
                           ? QString::fromStdString(DesignerStrings().Text(kFirstCommandName + props.command))
                           : QString::number(props.command);
        const std::string& target = props.command == kWebHyperlink ? props.url : props.target;
        // A jump to frame 3 reads as the command's name followed by 3. Other commands add their
        // address or path, and nothing when it is empty.
        if (props.command == kJumpToFrame)
            text += QStringLiteral(" %1").arg(props.frame);
        else if (!target.empty())
            text += QStringLiteral(" ") + FromStored(target);
        return text;
    }
    default: return QString();
    }
}

void CObjectsPanel::Fill()
{
    m_bFilling = true;
    m_pList->clear();
    m_rows.clear();
    if (m_pFrame) {
        m_rows.reserve(std::size_t(m_pFrame->GetObjectCount()));
        for (CScreenObject* o : m_pFrame->Objects()) {
            // Any kind that is neither text nor image gets the link's icon.
            const int kind = o->GetType() == kTextObject ? 0 : o->GetType() == kImageObject ? 1 : 2;
            m_pList->addItem(new QListWidgetItem(m_icons[kind], Describe(*o)));
            m_rows.push_back(o);
        }
    }
    m_bFilling = false;
    FollowSelection();
}

void CObjectsPanel::FollowSelection()
{
    if (!m_pFrame)
        return;
    // The rows stand in the frame's order: a list out of step is filled again.
    if (m_rows.size() != std::size_t(m_pFrame->GetObjectCount()) ||
        !std::equal(m_rows.begin(), m_rows.end(), m_pFrame->Objects().begin())) {
        // Fill calls back here, but with rows that now match the frame, so the second call goes on
        // to the selection.
        Fill();
        return;
    }
    // The selected rows as ranges, set at once when they differ: one change
    // of the list, however many rows it has.
    QAbstractItemModel* model = m_pList->model();
    QItemSelection wanted;
    int first = -1;
    // Ends the open run just before row end. With rows 1, 2 and 4 highlighted out of 0 to 5, row 3
    // closes the range 1 to 2 and row 5 closes 4 to 4.
    const auto close = [&](int end) {
        if (first >= 0)
            wanted.select(model->index(first, 0), model->index(end - 1, 0));
        first = -1;
    };
    int row = 0;
    for (CScreenObject* o : m_pFrame->Objects()) {
        if (o->IsHighlighted() && first < 0)
            first = row;
        else if (!o->IsHighlighted())
            close(row);
        ++row;
    }
    // A run that reaches the last row has no unselected row after it to close it.
    close(row);
    QItemSelectionModel* selection = m_pList->selectionModel();
    if (selection->selection() == wanted)
        return;
    m_bFilling = true;
    // The signal arrives during this call; with the flag unset, SelectionEdited would send the
    // frame's own selection back to it.
    selection->select(wanted, QItemSelectionModel::ClearAndSelect);
    m_bFilling = false;
}

void CObjectsPanel::SelectionEdited()
{
    if (m_bFilling || !m_pAccess)
        return;
    std::vector<int> rows;
    for (const QModelIndex& index : m_pList->selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    // Selected indexes come in no promised order; sorted, the objects are passed on in stacking
    // order.
    std::sort(rows.begin(), rows.end());
    std::vector<CScreenObject*> objects;
    for (int r : rows)
        if (std::size_t(r) < m_rows.size())
            objects.push_back(m_rows[std::size_t(r)]);
    const QModelIndex currentIndex = m_pList->currentIndex();
    CScreenObject* current = currentIndex.isValid() && std::size_t(currentIndex.row()) < m_rows.size()
                                 ? m_rows[std::size_t(currentIndex.row())]
                                 : nullptr;
    // The current row need not be selected, as after a Ctrl+click that takes it out of the
    // selection. The first selected object then stands in, or null when none is left.
    if (current && std::find(objects.begin(), objects.end(), current) == objects.end())
        current = objects.empty() ? nullptr : objects.front();
    m_pAccess->Select(objects, current);
}

void CObjectsPanel::ApplyRowOrder()
{
    // Cleared before the early return, or a later drag would find the flag set and queue nothing.
    m_bOrderPending = false;
    if (!m_pFrame || !m_pAccess)
        return;
    const std::vector<const CScreenObject*> order(m_rows.begin(), m_rows.end());
    // Refused (the same order, or the frame changed under the drag): the
    // rows show the frame as it is.
    if (!m_pAccess->Run(std::make_unique<CReorderCmd>(*m_pFrame, order)))
        Fill();
}

void CObjectsPanel::FrameChanged(FrameChange change)
{
    // The frame is going, so the pointers to it and its objects are dropped here, within the
    // history's notice.
    if (change == FrameChange::Closed)
        Show(nullptr, nullptr, nullptr);
    else
        Fill();
}

bool CObjectsPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pList && event->type() == QEvent::KeyPress && m_pAccess) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Delete with a modifier passes on to the list. Plain Delete ends here, so the list does
        // not handle it as well.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            m_pAccess->DeleteSelection();
            return true;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}

}  // namespace designer
