#include "platform/gui/QtFileDialogs.h"

#include "platform/gui/PictureLoader.h"
#include "platform/gui/ProgramsFirstModel.h"
#include "platform/gui/QtFontFactory.h"
#include "platform/gui/QtLogFont.h"
#include "platform/gui/QtStoredText.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace {

QStringList ToQt(const std::vector<std::string>& entries)
{
    QStringList list;
    for (const std::string& entry : entries)
        list << FromStored(entry);
    return list;
}

std::string AbsolutePath(const QString& path)
{
    return QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString();
}

// The dialog's one chosen path; nothing when it was cancelled.
std::optional<std::string> Run(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return AbsolutePath(dialog.selectedFiles().constFirst());
}

// A box beside the files that shows the current one as the console will.
void AddPicturePreview(QFileDialog& dialog)
{
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!grid)
        return;
    auto* preview = new QLabel(&dialog);
    preview->setObjectName(QStringLiteral("picturePreview"));
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameShape(QFrame::StyledPanel);
    preview->setFixedSize(180, 150);
    grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview, [preview](const QString& path) {
        const QImage picture = QFileInfo(path).isFile() ? CPictureLoader::Preview(path) : QImage();
        if (picture.isNull()) {
            preview->clear();
            return;
        }
        const QSize room = preview->contentsRect().size();
        const bool large = picture.width() > room.width() || picture.height() > room.height();
        preview->setPixmap(QPixmap::fromImage(large ? picture.scaled(room, Qt::KeepAspectRatio) : picture));
    });
}

// A dialog for files; initialPath is a folder or a file in the folder.
void SetUpForFiles(QFileDialog& dialog, const FileDialogRequest& request)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowTitle(FromStored(request.title));
    const QStringList filters = ToQt(CFileDialogs::NameFilters(request.filter));
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (request.firstFilterExecutables && !filters.isEmpty()) {
        // Not a permission filter: QDir::Executable without QDir::Readable
        // hides every readable file, which is every program. Everything is
        // listed; the first filter puts the programs first.
        auto* order = new CProgramsFirstModel(&dialog);
        dialog.setProxyModel(order);
        const auto apply = [order, first = filters.first()](const QString& selected) {
            order->SetProgramsFirst(selected == first);
        };
        apply(filters.first());
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, apply);
    }
    if (request.previewPictures)
        AddPicturePreview(dialog);
    if (!request.initialPath.empty()) {
        const QFileInfo initial(QFile::decodeName(request.initialPath.c_str()));
        if (initial.isDir()) {
            dialog.setDirectory(initial.absoluteFilePath());
        } else {
            dialog.setDirectory(initial.absolutePath());
            dialog.selectFile(initial.fileName());
        }
    }
}

// Underline and strike-out stay as they were (see ChooseFont), so the
// dialog does not offer them: they are the check boxes of its effects group.
void HideEffects(QFontDialog& dialog)
{
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>())
        if (!group->findChildren<QCheckBox*>().isEmpty())
            group->hide();
}

}  // namespace

QWidget* CQtFileDialogs::Parent() const
{
    return m_pParent ? m_pParent : QApplication::activeWindow();
}

std::optional<std::string> CQtFileDialogs::OpenFile(const FileDialogRequest& request)
{
    QFileDialog dialog(Parent());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    SetUpForFiles(dialog, request);
    return Run(dialog);
}

std::optional<std::string> CQtFileDialogs::SaveFile(const FileDialogRequest& request)
{
    QFileDialog dialog(Parent());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog adds the extension by the same rule before it asks about
    // replacing a file, so that it asks about the file that will be
    // written; the rule is ours, so it is applied once more after it.
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    SetUpForFiles(dialog, request);
    const std::optional<std::string> path = Run(dialog);
    if (!path)
        return std::nullopt;
    return WithDefaultExtension(*path, request.defaultExtension);
}

std::optional<std::string> CQtFileDialogs::ChooseFolder(const std::string& title, const std::string& startFolder)
{
    QFileDialog dialog(Parent());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setWindowTitle(FromStored(title));
    if (!startFolder.empty())
        dialog.setDirectory(QFile::decodeName(startFolder.c_str()));
    return Run(dialog);
}

std::optional<LOGFONT> CQtFileDialogs::ChooseFont(const LOGFONT& initial)
{
    QFontDialog dialog(CQtFontFactory::Convert(initial), Parent());
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    HideEffects(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return LogFontFromQFont(dialog.selectedFont(), initial);
}
