/*
 * Restores bitmaps and waves from a resource archive into files the user chooses. RecoverMissing
 * asks for an archive to replace one missing file, and RecoverResources lets the user pick several
 * entries; both end in Restore, which opens the archive and walks it once. Each matching entry is
 * tested by its type before a save dialog is offered. Failures are shown where they are found, so
 * callers get just a bool; a failure to read the archive ends the whole run, while one bad entry
 * or target file does not.
 */
#include "designer/build/ResourceRecovery.h"

#include "model/ArchiveEntry.h"
#include "model/ConsoleSettings.h"
#include "imaging/Dib.h"
#include "platform/core/File.h"
#include "platform/core/FileDialogs.h"
#include "platform/core/FileException.h"
#include "model/FormatError.h"
#include "platform/core/MessageBox.h"
#include "model/ResourceArchive.h"
#include "platform/core/SafeFileWriter.h"
#include "resources/StringTables.h"
#include "platform/audio/WaveImage.h"
#include "designer/build/ArchiveEntryName.h"
#include "designer/build/BuildEnvironment.h"
#include "designer/build/RecoverResourcesDlg.h"
#include "designer/build/ResourceNotFoundDlg.h"

#include <QWidget>

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace designer {

namespace {

void Say(CMessageBox& boxes, const std::string& text)
{
    ShowMessage(boxes, text, DesignerStrings().Text(57344));
}

bool SameName(const std::string& a, const std::string& b)
{
    // Both ends are given, so names of different lengths are unequal: "Logo.BMP" equals "logo.bmp"
    // but not "logo.bm". The cast is needed because tolower is undefined for negative char values,
    // which bytes above 127 can be.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Stops the window and every editor in it from painting while a recovery
// runs inside a read, an undo or a dialog: what they would show is not
// whole yet. The dialogs are windows of their own and still paint.
class CPaintingStopped {
public:
    explicit CPaintingStopped(QWidget* widget) : m_pWindow(widget ? widget->window() : nullptr)
    {
        // A window already stopped is forgotten here, so the destructor leaves it stopped. With
        // two of these nested, the inner one ends without turning painting back on under the outer
        // one.
        if (m_pWindow && m_pWindow->updatesEnabled())
            m_pWindow->setUpdatesEnabled(false);
        else
            m_pWindow = nullptr;
    }
    ~CPaintingStopped()
    {
        if (m_pWindow)
            m_pWindow->setUpdatesEnabled(true);
    }
    // A copy would turn painting on again when it ended, while the first object still needs it
    // off.
    CPaintingStopped(const CPaintingStopped&) = delete;
    CPaintingStopped& operator=(const CPaintingStopped&) = delete;

private:
    // Null when there is nothing to turn on again.
    QWidget* m_pWindow;
};

// Offers the save dialog for an entry and copies its bytes straight from
// the archive into the chosen file. Cancelled, nothing is written. The
// dialog proposes only the entry's file name: the archive may come from
// anyone, and its names may point anywhere. A file that cannot be written
// is said with its own message and stops only this entry: false.
bool SaveEntry(CMessageBox& boxes, CFileDialogs& dialogs, CFile& archive, const ArchiveEntry& entry, int extension,
               int filter, std::string& out)
{
    FileDialogRequest request;
    request.title = DesignerStrings().Text(61272);
    request.filter = DesignerStrings().Text(filter);
    request.defaultExtension = DesignerStrings().Text(extension).substr(1);  // ".bmp" without its dot
    request.initialPath = CArchiveEntryName::SaveProposal(entry.name);
    const std::optional<std::string> chosen = dialogs.SaveFile(request);
    // Cancelling counts as success: the user skipped the entry, and out keeps its value.
    if (!chosen)
        return true;
    // Set before the writing starts, because the handler below compares the exception's file with
    // out to tell a failed target from a failed archive.
    out = *chosen;
    const auto length = std::uint64_t(entry.dataLength);
    try {
        CSafeFileWriter file(out, CSafeFileWriter::Backup::None, CSafeFileWriter::ReadOnly::Refuse);
        if (archive.CopyTo(file, std::uint64_t(entry.dataOffset), length) != length)
            throw CFileException(archive.GetFilePath(), "the archive ends inside an entry");
        file.Commit();
    } catch (const CFileException& e) {
        // Restore catches what is thrown on here and says that the archive cannot be read.
        if (e.FileName() != out)
            throw;  // the archive's: nothing further can be read
        Say(boxes, DesignerStrings().Format(61451, {out, e.Reason()}));
        return false;
    }
    return true;
}

// Whether the entry holds a wave the programs would play.
bool IsWave(CFile& archive, const ArchiveEntry& entry)
{
    // The length comes from the archive, so it is checked before the buffer is allocated: a
    // negative value would turn into a huge size.
    if (entry.dataLength < 0 || std::uint64_t(entry.dataLength) > CWaveImage::kMaxFileBytes)
        return false;
    std::vector<std::uint8_t> bytes(std::size_t(entry.dataLength));
    archive.Seek(entry.dataOffset, CFile::SeekFrom::Begin);
    if (archive.Read(bytes.data(), bytes.size()) != bytes.size())
        return false;
    return CWaveImage().Parse(bytes);
}

// Restores one entry; false when it cannot be (already shown). Only what
// the designer can load is worth restoring.
bool HandleEntry(CMessageBox& boxes, CFileDialogs& dialogs, CFile& archive, const ArchiveEntry& entry, std::string& out)
{
    const std::string unrecoverable = DesignerStrings().Format(61332, {CArchiveEntryName::ShownText(entry.name)});
    switch (entry.type) {
    case ArchiveEntry::kBitmap: {
        // Decoded only to test that it loads, then dropped. The saved file gets the entry's own
        // bytes, not a picture written anew.
        CDib scratch;
        if (!scratch.Read(archive, entry.dataOffset, entry.dataLength)) {
            Say(boxes, unrecoverable);
            return false;
        }
        return SaveEntry(boxes, dialogs, archive, entry, 61211, 61212, out);
    }
    case ArchiveEntry::kWave:
        if (!IsWave(archive, entry)) {
            Say(boxes, unrecoverable);
            return false;
        }
        return SaveEntry(boxes, dialogs, archive, entry, 61229, 61230, out);
    default:
        Say(boxes, DesignerStrings().Text(61331) + CArchiveEntryName::ShownText(entry.name));
        return false;
    }
}

// Goes through the archive once, forwards, with the position kept from one name to the next, so
// names must come in archive order. In an archive of A, B and C, the names A and C are found at
// entries 1 and 3; given C first, all three entries are used up and A is reported as not found. A
// name listed twice takes two successive entries of that name.
bool RestoreFrom(CMessageBox& boxes, CFileDialogs& dialogs, CFile& archive, const std::vector<std::string>& names,
                 std::string& out)
{
    std::int32_t count = 0;
    if (!CResourceArchive::ReadHeader(archive, count)) {
        Say(boxes, DesignerStrings().Text(61328));
        return false;
    }
    const std::uint64_t length = archive.GetLength();
    std::uint64_t offset = CResourceArchive::kHeaderSize;
    std::int32_t walked = 0;
    bool ok = true;
    for (const std::string& name : names) {
        bool found = false;
        while (!found && walked < count) {
            ArchiveEntry entry;
            try {
                entry = CResourceArchive::ReadEntryHeader(archive, offset, length);
            } catch (const CFormatError&) {
                // Without a readable header the place of the next entry is unknown, so the
                // remaining names are given up too.
                Say(boxes, DesignerStrings().Text(61329));
                return false;
            }
            ++walked;
            // Until a file is chosen, out holds the requested name. If the save dialog is
            // cancelled, the caller gets that name back with a true result.
            out = name;
            // Worked out before the entry is handled. Handling moves the file position, but each
            // header is read from this offset.
            offset = CResourceArchive::NextEntryOffset(entry);
            if (SameName(entry.name, name)) {
                found = true;
                // HandleEntry stands first so that it still runs after an earlier failure; with ok
                // on the left, && would skip it.
                ok = HandleEntry(boxes, dialogs, archive, entry, out) && ok;
            }
        }
        if (!found) {
            Say(boxes, DesignerStrings().Format(61348, {CArchiveEntryName::ShownText(name)}));
            // The archive is used up by now, so each name still to come gets this message as well.
            ok = false;
        }
    }
    return ok;
}

}  // namespace

CResourceRecovery::CResourceRecovery(CBuildEnvironment& env, QWidget* parent) : m_env(env), m_pParent(parent) {}

const std::string& CResourceRecovery::Placeholder()
{
    return DesignerStrings().Text(61268);
}

bool CResourceRecovery::IsNoArchive(const std::string& path)
{
    // Two stored texts also stand for no archive, compared without regard to case, so a path is
    // tested here before it is opened.
    return path.empty() || SameName(path, Placeholder()) || SameName(path, DesignerStrings().Text(61271));
}

std::optional<std::string> CResourceRecovery::BrowseArchive(CFileDialogs& dialogs, const std::string& start)
{
    FileDialogRequest request;
    request.title = Placeholder();
    request.filter = DesignerStrings().Text(61250);
    request.defaultExtension = DesignerStrings().Text(61269).substr(2);  // "*.omr" as "omr"
    request.initialPath = start;
    return dialogs.OpenFile(request);
}

bool CResourceRecovery::RecoverMissing(const std::string& name, std::string& restored)
{
    // Lives until the function returns, so painting stays off through the dialog and the restore
    // and comes back on every way out.
    const CPaintingStopped stopped(m_pParent);
    std::string archive = m_env.RecoveryArchive();
    // Either text means no archive; the dialog is given the one that BrowseArchive also uses as
    // its title.
    if (SameName(archive, DesignerStrings().Text(61271)))
        archive = Placeholder();
    CResourceNotFoundDlg dialog(m_env.Boxes(), m_env.Dialogs(), archive, name, m_pParent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return Restore(m_env.Boxes(), m_env.Dialogs(), dialog.Archive(), {name}, restored);
}

void CResourceRecovery::RecoverResources()
{
    CRecoverResourcesDlg dialog(m_env.Settings().m_strArchivePath, m_env, m_pParent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Takes the last path written, which is not needed here. The result is ignored too, since each
    // failure has already been shown.
    std::string scratch;
    Restore(m_env.Boxes(), m_env.Dialogs(), dialog.Archive(), dialog.Selected(), scratch);
}

bool CResourceRecovery::Restore(CMessageBox& boxes, CFileDialogs& dialogs, const std::string& archivePath,
                                const std::vector<std::string>& names, std::string& out)
{
    // What arrives here concerns the archive: it did not open, or reading it failed midway.
    // Targets that could not be written were dealt with in SaveEntry.
    try {
        CFile archive(archivePath, CFile::Mode::Read);
        return RestoreFrom(boxes, dialogs, archive, names, out);
    } catch (const CFileException&) {
        Say(boxes, DesignerStrings().Text(61333));
        return false;
    }
}

bool CResourceRecovery::ListNames(const std::string& archivePath, std::vector<std::string>& names)
{
    std::vector<ArchiveEntry> entries;
    if (!CResourceArchive::ListNames(archivePath, entries))
        return false;
    // Names are added only after the whole list was read, so a failure leaves the caller's vector
    // untouched. It is not cleared first: names already in it stay.
    for (const ArchiveEntry& entry : entries)
        names.push_back(entry.name);
    return true;
}

}  // namespace designer
