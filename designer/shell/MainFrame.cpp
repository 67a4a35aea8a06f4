/*
 * Builds the designer's main window and joins its parts: the workspace with the frame editors, the
 * frames tree, the menus, toolbars and status bar, and the helpers for files, builds, recovery and
 * autosave. Menu entries, toolbar buttons and shortcut keys all name commands by number and share
 * one dispatcher; QueryCommand gives it a command's state and RunCommand carries the command out.
 * Parts that must not call each other directly talk through callbacks set in the constructor or
 * through posted events, which event() receives. The application object is held by reference and
 * keeps callbacks into this window, so the destructor takes them back before anything else.
 */
#include "designer/shell/MainFrame.h"

#include "ConsoleFrame.h"
#include "KeyboardLocks.h"
#include "QtStoredText.h"
#include "ScreenMetrics.h"
#include "StringTables.h"
#include "designer/art/DesignerArt.h"
#include "designer/build/BuildCommands.h"
#include "designer/build/ConsoleCheckBar.h"
#include "designer/build/ResourceRecovery.h"
#include "designer/editor/DesignerFrame.h"
#include "designer/editor/FrameEditView.h"
#include "designer/editor/FrameWorkspace.h"
#include "designer/properties/PropertyEditors.h"
#include "designer/properties/TextAttrBar.h"
#include "designer/shell/AcceleratorFilter.h"
#include "designer/shell/Autosave.h"
#include "designer/shell/CommandDispatcher.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/DesignerApp.h"
#include "designer/shell/DesignerEvents.h"
#include "designer/shell/DesignerSettings.h"
#include "designer/shell/FramesBar.h"
#include "designer/shell/FramesTree.h"
#include "designer/shell/PreferencesDlg.h"
#include "designer/shell/ProjectFiles.h"
#include "designer/shell/RecoveryCopies.h"

#include <QAction>

#include <cmath>
#include <cstring>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace designer {

namespace {

QString Text(int id)
{
    return QString::fromStdString(DesignerStrings().Text(id));
}

// A command's tool tip and status-bar prompt: the two lines of its
// string ("prompt\ntip"), or one line serving as both.
std::pair<QString, QString> PromptAndTip(int id)
{
    // An id without a string gives two empty texts, which MakeBar takes as "leave the action's
    // tips alone".
    if (!DesignerStrings().Has(id))
        return {};
    const QString text = Text(id);
    // For "Opens a project\nOpen" the split is at 15: the prompt is the first 15 characters, the
    // tip starts at 16, past the line break.
    const qsizetype split = text.indexOf('\n');
    return split < 0 ? std::pair{text, text} : std::pair{text.left(split), text.mid(split + 1)};
}

// A weight from semibold up draws bold.
bool IsBold(const LOGFONT& font)
{
    // ToggleStyle and the Bold button's check mark both use this test, so they agree for weights
    // between the usual two: 600 counts as bold and toggles to 400, 500 does not and toggles to
    // 700.
    return font.lfWeight >= 600;
}

// The lock indicators' texts, "CAP", "NUM" and "SCRL" (strings of the
// status bar's indicators).
constexpr int kLockStrings[3] = {59137, 59138, 59139};

}  // namespace

// The order of the steps matters. The workspace comes before the tree, which takes a reference to
// it; the tree comes before the frames bar, the files, the builds and the autosave, which are
// given the tree; and the bars all exist before their saved layout is restored.
CMainFrame::CMainFrame(CDesignerApp& app)
    : m_app(app), m_pDispatcher(new CCommandDispatcher(this)), m_nToolMode(kToolPointer)
{
    setObjectName(QStringLiteral("OMDevMainWindow"));
    // Both sinks capture this window, so they are valid only as long as it lives; the destructor
    // sets empty ones.
    m_app.SetTitleSink([this](const std::string& title) { setWindowTitle(FromStored(title)); });
    m_app.SetStatusSink([this](const std::string& message) { statusBar()->showMessage(FromStored(message)); });

    m_pWorkspace = new CFrameWorkspace(m_app, this);
    m_pWorkspace->setObjectName(QStringLiteral("59648"));
    setCentralWidget(m_pWorkspace);
    setWindowIcon(DesignerIcon());
    m_app.SetMainWindowReady();
    m_app.CreateDefaultFont();

    // The mode is read at each call, so a change of m_nToolMode needs no notice to the workspace.
    m_pWorkspace->SetToolModeSource([this] { return m_nToolMode; });
    m_pTree = new CFramesTree(m_app, *m_pWorkspace);
    // The tree and the workspace need each other. The tree takes the workspace in its constructor,
    // so the workspace can get the tree only afterwards, through this setter.
    m_pWorkspace->SetFramesTree(m_pTree);
    m_pFramesBar = new CFramesBar(m_pTree, this);
    m_pFiles = std::make_unique<CProjectFiles>(m_app, *m_pTree, *m_pWorkspace);
    m_pBuilds = std::make_unique<CBuildCommands>(m_app, *m_pTree);
    m_pBuilds->SetSizeReport([this](const std::string& text) { statusBar()->showMessage(FromStored(text)); });
    // A bitmap that does not load is offered to be restored from an archive.
    m_pRecovery = std::make_unique<CResourceRecovery>(m_app, this);
    m_app.SetRecovery([this](const std::string& name, std::string& restored) {
        return m_pRecovery->RecoverMissing(name, restored);
    });

    m_pAutosave = std::make_unique<CAutosave>(m_app, *m_pTree, CRecoveryCopies::DefaultFolder());
    m_app.SetChangeObserver([this] { m_pAutosave->Changed(); });

    // The targets for commands. QueryCommand of this window answers nullopt for an id it does not
    // know, which marks the command as one for another target.
    m_pDispatcher->SetChain({m_pWorkspace, this, &m_app});
    // Every command first ends a text being typed, so no command misses
    // or loses typed words.
    m_pDispatcher->SetBeforeCommand([this] {
        if (CFrameEditView* view = m_pWorkspace->View())
            view->EndTextEdit();
    });
    // Exit goes through close(), so it passes closeEvent, where the project can still refuse to be
    // closed.
    m_app.SetExitHandler([this] { close(); });
    CreateStatusBar();
    CreateMenus();
    CreateToolBars();
    // m_pTextAttrBar is made in CreateToolBars, so the callback and the first refresh have to come
    // after it.
    m_pFiles->SetRefreshTextAttributes([this] { m_pTextAttrBar->RefreshTextAttributes(); });
    m_pTextAttrBar->RefreshTextAttributes();
    addDockWidget(Qt::LeftDockWidgetArea, m_pFramesBar);
    // Shown by a check, from Check Console or Build Console.
    m_pCheckBar = new CConsoleCheckBar(this);
    addDockWidget(Qt::BottomDockWidgetArea, m_pCheckBar);
    m_pCheckBar->hide();
    m_pCheckBar->SetPick([this](std::uint64_t serial, int index) { ShowObject(serial, index); });
    m_pBuilds->SetCheckReport([this](const std::vector<CheckProblem>& problems) {
        m_pCheckBar->Fill(problems, m_pTree->Frames());
        m_pCheckBar->show();
        m_pCheckBar->raise();
    });
    // restoreState finds bars by their object names and places only those that exist, so it must
    // follow every addToolBar and addDockWidget call. On a first start the value is missing, the
    // byte array is empty, and the default layout stays.
    restoreState(DesignerSettings().value(QStringLiteral("Toolbars")).toByteArray());

    // Shortcut keys become command ids here and take the same way through Dispatch as the menus'
    // commands, so a text being typed is ended for them too.
    m_pAccelerators = new CAcceleratorFilter(this, [this](int id) { m_pDispatcher->Dispatch(id); });
    m_pKeyboardLocks = std::make_unique<CKeyboardLocks>();
    // The lock keys are polled four times a second. The direct call after the start fills the
    // panes at once instead of a quarter of a second later.
    auto* locks = new QTimer(this);
    connect(locks, &QTimer::timeout, this, [this] { UpdateLocks(); });
    locks->start(250);
    UpdateLocks();
    // Posted, not called: the workspace handles it when the event loop runs, after this
    // constructor is through. With a file on the command line no first frame is asked for, as the
    // project brings its own.
    if (!m_app.HasFileOnCommandLine())
        QCoreApplication::postEvent(m_pWorkspace, new CDesignerEvent(kNewFirstFrameEvent));
    m_pDispatcher->RefreshActions();
}

// Takes the serial number of a frame instead of a pointer, since the frame may have been deleted
// between the check and the click on its problem. The frame is shown and made active first, then
// its row is marked with MarkActiveFrame, which sets off no further selection handling.
void CMainFrame::ShowObject(std::uint64_t serial, int index)
{
    CConsoleFrame* frame = m_pTree->FindFrame(serial);
    if (!frame)
        return;  // removed since the check
    CDesignerFrame& shown = CDesignerFrame::Of(*frame);
    shown.Show();
    m_pWorkspace->SetActiveFrame(frame);
    m_pTree->MarkActiveFrame(*frame);
    CFrameEditView* view = shown.View();
    // The index dates from the check as well and may be past the end by now. For a frame with 3
    // objects only 0 to 2 select something; with any other index the frame is still shown, with no
    // object picked.
    if (!view || index < 0 || index >= frame->GetObjectCount())
        return;
    CScreenObject* object = frame->Objects()[index];
    view->EndTextEdit();
    view->SelectOnly(*object);
}

CMainFrame::~CMainFrame()
{
    // These callbacks capture this window and reach members that are about to go, so they are
    // emptied first. With the change observer gone, deleting the frames below cannot reach the
    // autosave. The tree itself still exists here: child widgets are deleted by the base class,
    // after this body.
    m_app.SetRecovery({});
    m_app.SetChangeObserver({});
    m_app.SetTitleSink({});
    m_app.SetStatusSink({});
    m_app.SetExitHandler({});
    // The frames go before the windows that show them.
    m_pTree->DeleteAllFrames();
}

// Gives null for an id that was never entered; barShown and ToggleBar both accept that.
QToolBar* CMainFrame::Bar(int id) const
{
    const auto it = m_bars.find(id);
    return it == m_bars.end() ? nullptr : it->second;
}

// Appends to the menu, so it can be called again for the same one, as for File and Layout. An id
// of 0 stands for a separator. The action comes from the dispatcher by id, so a menu entry and a
// toolbar button of one command are the same object and share text, icon and state. The part of a
// text after the tab is shown in the shortcut column.
QMenu* CMainFrame::AddMenu(QMenu* menu, std::initializer_list<std::pair<int, const char*>> items)
{
    for (const auto& [id, text] : items) {
        if (id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = m_pDispatcher->Action(id);
        action->setText(QString::fromUtf8(text));
        menu->addAction(action);
    }
    // Command states are worked out just before the menu opens, so they fit the selection and
    // project of that moment.
    connect(menu, &QMenu::aboutToShow, m_pDispatcher, &CCommandDispatcher::RefreshActions);
    return menu;
}

void CMainFrame::CreateMenus()
{
    using namespace cmd;
    // An action shows a check mark only if it is checkable, so a command that gets a checked state
    // in QueryCommand must also be in this list.
    for (int id : {kPointer, kImage, kText, kLink, kBold, kItalic, kUnderline, kShowHighlighted, kShadeLinks,
                   kViewToolbar, kViewStatusBar, kViewLayoutBar, kViewToolsBar, kViewTextAttrBar, kViewFramesWindow})
        m_pDispatcher->Action(id)->setCheckable(true);

    QMenu* file = AddMenu(menuBar()->addMenu(QStringLiteral("&File")),
                          {{kOpen, "&Open\tCtrl+O"}, {kNew, "&New\tCtrl+N"}});
    AddMenu(file->addMenu(QStringLiteral("New From Te&mplate")),
            {{kNewCdMenu, "&CD Menu (640 x 480)"}, {kNewUsbMenu, "&USB Stick Menu (800 x 600)"},
             {kNewEmpty, "&Empty Project"}});
    AddMenu(file, {{kSave, "&Save\tCtrl+S"}, {kSaveAs, "S&ave As..."}, {kCollectResources, "Co&llect Resources"},
                   {0, nullptr}, {kBuildConsole, "&Build Console\tF5"}, {kTestConsole, "&Test Console\tShift-F5"},
                   {0, nullptr}});
    // These two separators stay in the menu for good and mark the place of the recent files; the
    // handler below finds the place by them, not by a fixed position, so entries may be added
    // before or after.
    QAction* recentStart = file->addSeparator();
    QAction* exitSeparator = file->addSeparator();
    QAction* exit = m_pDispatcher->Action(kExit);
    exit->setText(QStringLiteral("E&xit"));
    file->addAction(exit);
    connect(file, &QMenu::aboutToShow, this, [this, file, recentStart, exitSeparator] {
        // The recent files stand between their two separators.
        const QList<QAction*> actions = file->actions();
        const qsizetype from = actions.indexOf(recentStart), to = actions.indexOf(exitSeparator);
        // The loop runs over a copy of the list, so removing entries does not shift the indices.
        // removeAction only takes an action out of the menu; the dispatcher's action is used again
        // below.
        for (qsizetype i = from + 1; i < to; ++i)
            file->removeAction(actions[i]);
        const std::vector<std::string>& paths = m_app.RecentFiles().Paths();
        // With no recent files the first slot serves as a placeholder. It comes out disabled,
        // because QueryCommand compares its index 0 with a list size of 0.
        if (paths.empty()) {
            QAction* none = m_pDispatcher->Action(kRecentFile1);
            none->setText(QStringLiteral("Recent File"));
            file->insertAction(exitSeparator, none);
        }
        for (std::size_t i = 0; i < paths.size(); ++i) {
            QAction* entry = m_pDispatcher->Action(kRecentFile1 + int(i));
            // Gives "&1 path" for the first entry, with the digit as its access key. The path is
            // filled in last, so a percent sign in it is not taken for a place marker.
            entry->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(FromStored(paths[i])));
            file->insertAction(exitSeparator, entry);
        }
        // AddMenu connected its refresh earlier, so that one ran before these entries were put in;
        // they need a refresh of their own.
        m_pDispatcher->RefreshActions();
    });

    AddMenu(menuBar()->addMenu(QStringLiteral("&Edit")),
            {{kUndo, "&Undo\tCtrl+Z"}, {kRedo, "&Redo\tCtrl+Y"}, {0, nullptr}, {kCut, "Cu&t\tCtrl+X"},
             {kCopy, "&Copy\tCtrl+C"}, {kPaste, "&Paste\tCtrl+V"}, {0, nullptr}, {kNewFrame, "&New Frame\tCtrl+F"},
             {kRemoveFrame, "&Remove Frame\tDEL"}, {0, nullptr}, {kProperties, "P&roperties...\tCtrl+P"},
             {kProjectSettings, "P&roject Settings...\tCtrl+D"}});
    AddMenu(menuBar()->addMenu(QStringLiteral("&View")),
            {{kShowHighlighted, "Show &Highlighted\tCtrl+H"}, {kShadeLinks, "Sha&de Links"}, {0, nullptr},
             {kViewToolbar, "&Toolbar"}, {kViewStatusBar, "&Status Bar"}, {kViewLayoutBar, "&Layout Bar"},
             {kViewToolsBar, "T&ools Bar"}, {kViewTextAttrBar, "T&ext Attributes Bar"},
             {kViewFramesWindow, "&Frames Window"}});
    AddMenu(menuBar()->addMenu(QStringLiteral("&Format")),
            {{kTextColor, "Text Color..."}, {kHiliteTextColor, "Hilight Text Color..."}, {0, nullptr},
             {kSelectAll, "&Select All\tCtlr-A"}});
    QMenu* layout = menuBar()->addMenu(QStringLiteral("&Layout"));
    AddMenu(layout->addMenu(QStringLiteral("&Align")),
            {{kAlignLeft, "Left\tCtrl + Left Arrow"}, {kAlignHorzCenter, "Horiz. Center\tShift + F9"},
             {kAlignRight, "Right\tCtrl + Right Arrow"}, {kAlignTop, "Top\tCtrl + Up Arrow"},
             {kAlignVertCenter, "Vert. Center\tF9"}, {kAlignBottom, "Bottom\tCtrl + Down Arrow"}});
    AddMenu(layout->addMenu(QStringLiteral("Center")),
            {{kCenterVertical, "Vertical\t Ctrl + F9"}, {kCenterHorizontal, "Horizontal\tCtrl + Shift + F9"}});
    AddMenu(layout->addMenu(QStringLiteral("&Space Evenly")),
            {{kSpaceAcross, "&Across\tAlt + Right Arrow"}, {kSpaceDown, "&Down\tAlt + Down Arrow"}});
    AddMenu(layout, {{0, nullptr}, {kBringToFront, "&Bring To Front"}, {kSendToBack, "S&end To Back"}});
    AddMenu(menuBar()->addMenu(QStringLiteral("&Tools")),
            {{kPointer, "&Pointer\tAlt + P"}, {kImage, "&Image\tAlt + I"}, {kText, "&Text\tAlt + T"},
             {kLink, "&Link\tAlt + L"}, {0, nullptr}, {kCheckConsole, "&Check Console"},
             {kRecoverResources, "&Recover Resources..."}, {0, nullptr}, {kPreferences, "Pre&ferences..."}});
    AddMenu(menuBar()->addMenu(QStringLiteral("&Help")),
            {{kTutorial, "Tutorial..."}, {kHelpContents, "Help Contents\tF1"}, {kOpenSample, "Open &Sample Project"},
             {0, nullptr}, {kAbout, "&About Ombrix...\tAlt+A"}});
}

// The id serves twice: as the object name, under which saveState and restoreState know the bar,
// and as the key for Bar(). Changing an id therefore loses the bar's saved position and breaks its
// View command unless that is changed too. A command of 0 makes a separator.
QToolBar* CMainFrame::MakeBar(int id, int titleString, std::initializer_list<int> commands)
{
    auto* bar = new QToolBar(Text(titleString), this);
    bar->setObjectName(QString::number(id));
    bar->setIconSize(QSize(16, 15));
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    for (int command : commands) {
        if (command == 0) {
            bar->addSeparator();
            continue;
        }
        QAction* action = m_pDispatcher->Action(command);
        action->setIcon(QIcon(CommandPicture(command)));
        const auto [prompt, tip] = PromptAndTip(command);
        if (!tip.isEmpty()) {
            action->setToolTip(tip);
            action->setStatusTip(prompt);
        }
        bar->addAction(action);
    }
    m_bars.emplace(id, bar);
    return bar;
}

void CMainFrame::CreateToolBars()
{
    using namespace cmd;
    QToolBar* layout = MakeBar(142, 61242,
                               {kAlignLeft, kAlignRight, kAlignTop, kAlignBottom, kAlignVertCenter, kAlignHorzCenter, 0,
                                kCenterVertical, kCenterHorizontal, 0, kSpaceAcross, kSpaceDown, 0, kBringToFront,
                                kSendToBack});
    QToolBar* tools = MakeBar(145, 61241,
                              {kPointer, kImage, kText, kLink, 0, kBuildConsole, kTestConsole, 0, kProperties,
                               kProjectSettings, 0, kShadeLinks});
    // These three buttons stand on the text attributes bar, which MakeBar does not build, so their
    // pictures and tips are set here.
    for (int id : {kBold, kItalic, kUnderline}) {
        QAction* action = m_pDispatcher->Action(id);
        action->setIcon(QIcon(CommandPicture(id)));
        action->setToolTip(Text(id));
    }
    m_pTextAttrBar = new CTextAttrBar(m_app, *m_pDispatcher, statusBar()->font(), this);
    m_pTextAttrBar->SetFaceHandler([this](const std::string& face) { SetFontFace(face); });
    m_pTextAttrBar->SetSizeHandler([this](int points) { SetFontSize(points); });
    // Entered by hand, since MakeBar did not make this bar; without it Bar(181) would be null and
    // its View command would do nothing.
    m_bars.emplace(181, m_pTextAttrBar);
    QToolBar* text = m_pTextAttrBar;
    QToolBar* standard = MakeBar(59392, 61240,
                                 {kNew, kOpen, kSave, 0, kNewFrame, 0, kCut, kCopy, kPaste, 0, kUndo, kRedo, 0,
                                  kHelpContents});
    // Docked in this order: Standard, Tools, Text Attributes, Layout.
    for (QToolBar* bar : {standard, tools, text, layout})
        addToolBar(Qt::TopToolBarArea, bar);
}

void CMainFrame::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("59393"));
    // Wide enough for a four-digit number in the pane's format plus 8 pixels, so the panes keep
    // their width while the numbers change during a drag.
    const int width = bar->fontMetrics().horizontalAdvance(QString::fromStdString(DesignerStrings().Format(61338, {std::int64_t(8888)}))) + 8;
    // A reference to the pointer, so that the new label is stored in m_pPositions itself.
    for (QLabel*& pane : m_pPositions) {
        pane = new QLabel(bar);
        pane->setMinimumWidth(width);
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        bar->addPermanentWidget(pane);
    }
    for (int i = 0; i < 3; ++i) {
        m_pLocks[i] = new QLabel(bar);
        m_pLocks[i]->setMinimumWidth(bar->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 8);
        m_pLocks[i]->setFrameShape(QFrame::Panel);
        m_pLocks[i]->setFrameShadow(QFrame::Sunken);
        bar->addPermanentWidget(m_pLocks[i]);
    }
    ShowPosition(-1, 0);
}

QStringList CMainFrame::PositionTexts() const
{
    QStringList texts;
    for (QLabel* pane : m_pPositions)
        texts << pane->text();
    return texts;
}

QStringList CMainFrame::LockTexts() const
{
    QStringList texts;
    for (QLabel* pane : m_pLocks)
        texts << pane->text();
    return texts;
}

// Shows four edges, packed in pairs into the two numbers, or the plain labels when wparam is -1.
// The test is on all 64 bits: a pair of edges of -1 each, packed as 0xFFFFFFFF, is 4294967295 and
// still shows as numbers.
void CMainFrame::ShowPosition(std::int64_t wparam, std::int64_t lparam)
{
    if (wparam == -1) {
        const int labels[4] = {61341, 61343, 61342, 61344};
        for (int i = 0; i < 4; ++i)
            m_pPositions[i]->setText(Text(labels[i]));
        return;
    }
    // Each edge is a signed 16-bit number: the low and high words.
    const auto low = [](std::int64_t v) { return std::int64_t(std::int16_t(std::uint16_t(v & 0xFFFF))); };
    const auto high = [](std::int64_t v) { return std::int64_t(std::int16_t(std::uint16_t((v >> 16) & 0xFFFF))); };
    // For example, wparam 0x0014FFF6 gives -10 from its low word 0xFFF6 and 20 from its high word
    // 0x0014; lparam 0x00C80140 gives 320 and 200. Without the signed 16-bit step the first would
    // show as 65526.
    const std::int64_t values[4] = {low(wparam), high(wparam), low(lparam), high(lparam)};
    // The middle two ids are crossed here just as in the labels above, so that a pane keeps the
    // same meaning in both tables; change them together.
    const int formats[4] = {61337, 61339, 61338, 61340};
    for (int i = 0; i < 4; ++i)
        m_pPositions[i]->setText(QString::fromStdString(DesignerStrings().Format(formats[i], {values[i]})));
}

void CMainFrame::UpdateLocks()
{
    // The query may have no answer; all three panes are then empty, as if the locks were off.
    const std::optional<LockState> state = m_pKeyboardLocks->Query();
    const bool on[3] = {state && state->capsLock, state && state->numLock, state && state->scrollLock};
    for (int i = 0; i < 3; ++i) {
        const QString text = on[i] ? Text(kLockStrings[i]) : QString();
        // The timer calls this all the time, so a label is touched only when its text differs,
        // which spares needless repaints.
        if (m_pLocks[i]->text() != text)
            m_pLocks[i]->setText(text);
    }
}

// The first field of a state says whether the command can run, the second whether it is checked. A
// command added to RunCommand needs its case here as well, or this window answers that it does not
// know it.
std::optional<CommandState> CMainFrame::QueryCommand(int id)
{
    using namespace cmd;
    // Asks isHidden, not isVisible: a bar counts as shown unless it was hidden itself, even while
    // the whole window is not on screen.
    const auto barShown = [](const QWidget* bar) { return CommandState{true, bar && !bar->isHidden()}; };
    switch (id) {
    case kNew: case kOpen: case kSaveAs: case kHelpContents: case kTutorial: return CommandState{};
    case kOpenSample: case kNewCdMenu: case kNewUsbMenu: case kNewEmpty: return CommandState{};
    // A project that has no path yet can be saved even without changes.
    case kSave: return CommandState{m_app.ChangeCount() != 0 || m_app.ProjectPath().empty()};
    case kBuildConsole: return CommandState{};
    case kCollectResources: return CommandState{!m_app.ProjectPath().empty()};
    // A test run needs a build folder: the project was built.
    case kTestConsole: return CommandState{m_pBuilds->CanTest()};
    case kRecoverResources: case kCheckConsole: case kPreferences: return CommandState{};
    case kPointer: return CommandState{true, m_nToolMode == kToolPointer};
    case kImage: return CommandState{true, m_nToolMode == kToolImage};
    case kText: return CommandState{true, m_nToolMode == kToolText};
    case kLink: return CommandState{true, m_nToolMode == kToolLink};
    // The buttons show what a new text gets: the default font's style.
    case kBold: return CommandState{true, IsBold(m_app.Settings().m_defaultFont)};
    case kItalic: return CommandState{true, m_app.Settings().m_defaultFont.lfItalic != 0};
    case kUnderline: return CommandState{true, m_app.Settings().m_defaultFont.lfUnderline != 0};
    case kTextColor: case kHiliteTextColor: return CommandState{};
    case kViewToolbar: return barShown(Bar(59392));
    case kViewStatusBar: return barShown(statusBar());
    case kViewLayoutBar: return barShown(Bar(142));
    case kViewToolsBar: return barShown(Bar(145));
    case kViewTextAttrBar: return barShown(Bar(181));
    case kViewFramesWindow: return barShown(m_pFramesBar);
    default: break;
    }
    // With 3 recent files, the ids kRecentFile1 to kRecentFile1 + 2 are enabled and the rest of
    // the range is not.
    if (id >= kRecentFile1 && id < kRecentFile1 + CRecentFiles::kSize)
        return CommandState{std::size_t(id - kRecentFile1) < m_app.RecentFiles().Paths().size()};
    return std::nullopt;
}

void CMainFrame::RunCommand(int id)
{
    using namespace cmd;
    switch (id) {
    case kNew: m_pFiles->New(); break;
    case kOpen: m_pFiles->Open(); break;
    case kOpenSample: m_pFiles->OpenSample(DesignerDataFolder()); break;
    case kNewCdMenu: m_pFiles->NewFromTemplate(CStarterConsole::Kind::CdMenu, DesignerDataFolder()); break;
    case kNewUsbMenu: m_pFiles->NewFromTemplate(CStarterConsole::Kind::UsbMenu, DesignerDataFolder()); break;
    case kNewEmpty: m_pFiles->NewFromTemplate(std::nullopt, DesignerDataFolder()); break;
    case kSave: m_pFiles->DoSave(); break;
    case kSaveAs: m_pFiles->SaveAs(); break;
    case kCollectResources: m_pFiles->CollectResources(); break;
    case kBuildConsole: m_pBuilds->Build(this); break;
    case kTestConsole: m_pBuilds->Test(this); break;
    case kRecoverResources: m_pRecovery->RecoverResources(); break;
    case kPreferences: {
        CPreferencesDlg preferences(this);
        preferences.exec();
        break;
    }
    case kCheckConsole: m_pBuilds->Check(); break;
    case kHelpContents: m_app.LaunchHelp(0); break;
    case kTutorial: m_app.LaunchTutorial(0); break;
    case kPointer: SetToolMode(kToolPointer); break;
    case kImage: SetToolMode(kToolImage); break;
    case kText: SetToolMode(kToolText); break;
    case kLink: SetToolMode(kToolLink); break;
    case kBold: case kItalic: case kUnderline: ToggleStyle(id); break;
    case kTextColor: case kHiliteTextColor: {
        // The bar's button chooses; only a colour that changed goes on.
        const bool isText = id == kTextColor;
        // The choosers store the new colour in the settings themselves, which is why it is read
        // back from there afterwards.
        if (!(isText ? m_pTextAttrBar->ChooseTextColor() : m_pTextAttrBar->ChooseHiliteColor()))
            break;
        const COLORREF chosen = isText ? m_app.Settings().m_crDefaultText : m_app.Settings().m_crDefaultHilite;
        // The event's first number tells the workspace which colour is meant, 0 for the text and 1
        // for the highlight; the second is the colour.
        QCoreApplication::postEvent(m_pWorkspace, new CDesignerEvent(kSetTextColorEvent, isText ? 0 : 1, std::int64_t(chosen)));
        m_app.UpdateChangeCount(true);
        break;
    }
    case kViewToolbar: ToggleBar(Bar(59392)); break;
    case kViewStatusBar: ToggleBar(statusBar()); break;
    case kViewLayoutBar: ToggleBar(Bar(142)); break;
    case kViewToolsBar: ToggleBar(Bar(145)); break;
    case kViewTextAttrBar: ToggleBar(Bar(181)); break;
    case kViewFramesWindow: ToggleBar(m_pFramesBar); break;
    default:
        if (id >= kRecentFile1 && id < kRecentFile1 + CRecentFiles::kSize)
            OpenRecentFile(id - kRecentFile1);
        break;
    }
}

void CMainFrame::OpenRecentFile(int index)
{
    const std::vector<std::string>& paths = m_app.RecentFiles().Paths();
    // The cast turns a negative index into a huge number, so this one test covers both ends.
    if (std::size_t(index) >= paths.size())
        return;
    // A copy, not a reference to the entry: the list may change while the file is opened, and
    // Remove needs the path after that.
    const std::string path = paths[std::size_t(index)];
    // An entry that cannot be opened leaves the list.
    if (!m_pFiles->OpenDocumentFile(path))
        m_app.RecentFiles().Remove(path);
}

void CMainFrame::ToggleBar(QWidget* bar)
{
    if (bar)
        bar->setVisible(bar->isHidden());
}

// Besides the mode itself, a tool change moves the keyboard focus and updates the cursors. Without
// an active editor the window takes the focus, and focusInEvent hands it on to the workspace.
void CMainFrame::SetToolMode(int mode)
{
    // The keys go on to the active frame's editor (the typing a tool change
    // ends is over by now), as they would after a click in it.
    if (CFrameEditView* view = m_pWorkspace->View())
        view->setFocus(Qt::OtherFocusReason);
    else
        setFocus();
    // Set before the cursors are updated, since the workspace's tool mode source reads this field.
    m_nToolMode = mode;
    m_app.SetToolCursor(mode);
    // Every open editor shows the new tool's cursor.
    for (CConsoleFrame* frame : m_pTree->Frames())
        if (CFrameEditView* view = CDesignerFrame::Of(*frame).View())
            view->UpdateCursor();
}

// Works on a copy of the default font and hands it back through SetDefaultFont. The Bold, Italic
// and Underline buttons take their check marks from that font, so they follow without a state of
// their own.
void CMainFrame::ToggleStyle(int id)
{
    LOGFONT font = m_app.Settings().m_defaultFont;
    if (id == cmd::kBold)
        font.lfWeight = IsBold(font) ? 400 : 700;
    else if (id == cmd::kItalic)
        font.lfItalic = font.lfItalic ? 0 : 1;
    else
        font.lfUnderline = font.lfUnderline ? 0 : 1;
    m_app.SetDefaultFont(font);
    // The default font is the project's, saved with it.
    m_app.UpdateChangeCount(true);
    // The second number packs two flags: underline in the high word, italic in the low one.
    // Underline alone is 65536, both together are 65537. The weight goes whole in the first
    // number.
    QCoreApplication::postEvent(m_pWorkspace, new CDesignerEvent(kSetFontStyleEvent, font.lfWeight,
                                                                 std::int64_t(font.lfUnderline) * 65536 + font.lfItalic));
}

void CMainFrame::SetFontFace(const std::string& face)
{
    LOGFONT font = m_app.Settings().m_defaultFont;
    // Compared exactly: another letter case is another face name.
    if (std::string(font.lfFaceName, strnlen(font.lfFaceName, sizeof font.lfFaceName)) == face)
        return;
    // The whole field is cleared first, so that nothing of a longer old name stays behind a
    // shorter new one. Copying at most one byte less than the field holds keeps a closing zero; a
    // longer name is cut.
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    std::memcpy(font.lfFaceName, face.data(), std::min(face.size(), sizeof font.lfFaceName - 1));
    m_app.SetDefaultFont(font);
    m_app.UpdateChangeCount(true);
    if (CFrameEditView* view = m_pWorkspace->View())
        view->ApplyDefaultFont();
}

void CMainFrame::SetFontSize(int points)
{
    // A point is 1/72 inch: at 96 pixels per inch, 12 points are 16 pixels, and 10 points are
    // 13.33, rounded to 13.
    const int pixels = int(std::lround(points * CScreenMetrics::LogicalPixelsPerInchY() / 72.0));
    LOGFONT font = m_app.Settings().m_defaultFont;
    // lfHeight is negative by LOGFONT's convention: it then means the height of the characters,
    // not of the whole cell. The same size picked again returns here, so the project is not marked
    // as changed.
    if (font.lfHeight == -pixels)
        return;
    font.lfHeight = -pixels;
    m_app.SetDefaultFont(font);
    m_app.UpdateChangeCount(true);
    if (CFrameEditView* view = m_pWorkspace->View())
        view->ApplyDefaultFont();
}

bool CMainFrame::event(QEvent* event)
{
    // Switched on as an int, because the designer's own event numbers are not enumerators of
    // QEvent::Type. Returning true ends the handling; other events go to the base class.
    switch (int(event->type())) {
    case kCommandEvent:
        m_pDispatcher->Dispatch(int(static_cast<CDesignerEvent*>(event)->First()));
        return true;
    case kFrameRemovedEvent:
        // Only passed on: the workspace gets the same first number in an activation event of its
        // own, after the removal is over.
        QCoreApplication::postEvent(m_pWorkspace,
                                    new CDesignerEvent(kActivateFrameEvent, static_cast<CDesignerEvent*>(event)->First()));
        return true;
    case kShowPositionEvent: {
        const auto* e = static_cast<CDesignerEvent*>(event);
        ShowPosition(e->First(), e->Second());
        return true;
    }
    default:
        return QMainWindow::event(event);
    }
}

// CloseProject comes first because it can refuse. The window then stays open, and neither the
// autosave nor the saved layout is touched.
void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (!m_pFiles->CloseProject()) {
        event->ignore();
        return;
    }
    // Closed without a save: the changes were given up.
    m_pAutosave->Discard();
    // Read back by the constructor under the same key; written here while all bars still exist.
    DesignerSettings().setValue(QStringLiteral("Toolbars"), saveState());
    event->accept();
}

void CMainFrame::focusInEvent(QFocusEvent* event)
{
    QMainWindow::focusInEvent(event);
    m_pWorkspace->setFocus();
}

void CMainFrame::changeEvent(QEvent* event)
{
    // The console palette is fixed: activation only repaints. Back in
    // front, the project file may have been written by another program;
    // asked once the activation is through.
    if (event->type() == QEvent::ActivationChange) {
        update();
        // This event comes both when the window gains and when it loses activation; only the gain
        // leads to the check of the file.
        if (isActiveWindow())
            QMetaObject::invokeMethod(this, [this] { m_pFiles->CheckChangedOnDisk(); }, Qt::QueuedConnection);
    }
    QMainWindow::changeEvent(event);
}

}  // namespace designer
