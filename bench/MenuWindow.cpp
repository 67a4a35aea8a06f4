// The reference for the designer's start-up: an empty main window with
// the designer's menu bar (its menus and about as many items), maximised
// as the designer is, that ends after the first paint of its client area.

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>

#include <initializer_list>

namespace {

// Fills itself with one colour and, on its first paint, leaves the mark file and asks the
// application to quit.
class CClientArea : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        // The painter is a temporary that ends with this statement, so the fill is complete before
        // the mark is made.
        QPainter(this).fillRect(rect(), Qt::darkGray);
        // Says when it has painted, as the designer's benchmark build does.
        static bool marked = false;
        // A further paint may arrive before the queued quit is handled; it fills the area again
        // but must not touch the mark.
        if (marked)
            return;
        marked = true;
        // Opening for writing creates the file, or empties an old one, and the temporary closes it
        // at once. Nothing is written: the file itself is the signal.
        QFile(qEnvironmentVariable("OMBRIX_FIRST_PAINT_MARK")).open(QIODevice::WriteOnly);
        // Queued, so the quit is handled by the event loop after this paint event has returned.
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }
};

// Items named "-" are separators.
QMenu* Fill(QMenu* menu, std::initializer_list<const char*> items)
{
    // In a label, & marks the mnemonic, and Qt shows the text after a tab in the shortcut column
    // without binding the key.
    for (const char* item : items) {
        if (QString::fromUtf8(item) == QStringLiteral("-"))
            menu->addSeparator();
        else
            menu->addAction(QString::fromUtf8(item));
    }
    return menu;
}

void AddMenus(QMenuBar* bar)
{
    Fill(bar->addMenu(QStringLiteral("&File")), {"&Open\tCtrl+O", "&New\tCtrl+N", "&Save\tCtrl+S", "S&ave As...", "-",
                                                 "&Build Console\tF5", "&Test Console\tShift-F5", "-", "-",
                                                 "Recent File", "-", "E&xit"});
    Fill(bar->addMenu(QStringLiteral("&Edit")),
         {"&Undo\tCtrl+Z", "&Redo\tCtrl+Y", "-", "Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V", "-",
          "&New Frame\tCtrl+F", "&Remove Frame\tDEL", "-", "P&roperties...\tCtrl+P", "P&roject Settings...\tCtrl+D"});
    Fill(bar->addMenu(QStringLiteral("&View")),
         {"Show &Highlighted\tCtrl+H", "Sha&de Links", "-", "&Toolbar", "&Status Bar", "&Layout Bar", "T&ools Bar",
          "T&ext Attributes Bar", "&Frames Window"});
    Fill(bar->addMenu(QStringLiteral("&Format")),
         {"Text Color...", "Hilight Text Color...", "-", "&Select All\tCtrl+A"});
    // The three submenus are added first, so the plain items filled in last stand below them.
    QMenu* layout = bar->addMenu(QStringLiteral("&Layout"));
    Fill(layout->addMenu(QStringLiteral("&Align")),
         {"Left", "Horiz. Center\tShift+F9", "Right", "Top", "Vert. Center\tF9", "Bottom"});
    Fill(layout->addMenu(QStringLiteral("Center")), {"Vertical\tCtrl+F9", "Horizontal\tCtrl+Shift+F9"});
    Fill(layout->addMenu(QStringLiteral("&Space Evenly")), {"&Across", "&Down"});
    Fill(layout, {"-", "&Bring To Front", "S&end To Back"});
    Fill(bar->addMenu(QStringLiteral("&Tools")),
         {"&Pointer\tAlt+P", "&Image\tAlt+I", "&Text\tAlt+T", "&Link\tAlt+L", "-", "&Recover Resources..."});
    Fill(bar->addMenu(QStringLiteral("&Help")), {"Tutorial...", "Help Contents\tF1", "-", "&About Ombrix...\tAlt+A"});
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    AddMenus(window.menuBar());
    // The window takes ownership of the widget.
    window.setCentralWidget(new CClientArea);
    // primaryScreen is null when there is no screen; the window then keeps its default geometry.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    // Returns once the quit queued by the first paint is handled.
    return app.exec();
}
