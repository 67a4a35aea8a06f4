#include "designer/builder/ConsoleBuilder.h"

#include "designer/builder/BundleCache.h"
#include "designer/builder/BundleError.h"
#include "designer/builder/ConsoleBundle.h"
#include "designer/builder/ConsoleStaging.h"
#include "designer/builder/FailureMessage.h"
#include "designer/builder/ProgramRun.h"

#include "model/ConsoleSettings.h"
#include "model/DocumentFormat.h"
#include "platform/core/File.h"
#include "platform/core/FileException.h"
#include "model/RecordTooLong.h"
#include "model/ResourceArchive.h"
#include "platform/core/SafeFileWriter.h"
#include "resources/StringTables.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <new>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace designer {

namespace {

namespace fs = std::filesystem;

const std::string& Text(int id)
{
    return DesignerStrings().Text(id);
}

void WriteWhole(const std::string& path, const std::string& text)
{
    CSafeFileWriter out(path);
    out.Write(text.data(), text.size());
    out.Commit();
}

// Gives path the permission bits mode; the safe writer gives a new file
// the usual ones of a document.
void SetMode(const std::string& path, mode_t mode)
{
    if (::chmod(path.c_str(), mode) != 0)
        throw CFileException::FromErrno(path, errno);
}

// 'name' for the shell, whatever the name holds.
std::string ShellQuoted(const std::string& name)
{
    std::string quoted = "'";
    for (char c : name)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string FileName(const std::string& path)
{
    return fs::path(path).filename().string();
}

// Whether the open file is an ELF program (or library): what objcopy can
// strip. The runtime may be a script, copied as it is.
bool IsElf(CFile& file)
{
    char magic[4] = {};
    file.Seek(0, CFile::SeekFrom::Begin);
    return file.Read(magic, sizeof magic) == sizeof magic && magic[0] == 0x7F && magic[1] == 'E' &&
           magic[2] == 'L' && magic[3] == 'F';
}

// A failure that names a file of the staging folder names it where the
// console holds it: the user knows no other place.
Failure Placed(Failure failure, const std::string& staged, const std::string& placed)
{
    if (std::string* file = FileOf(failure); file && *file == staged)
        *file = placed;
    return failure;
}

// A tool's text about files of the staging folder, naming them where the
// console holds them.
std::string Placed(std::string text, const std::string& stage, const std::string& folder)
{
    for (std::size_t at = text.find(stage); at != std::string::npos; at = text.find(stage, at + folder.size()))
        text.replace(at, stage.size(), folder);
    return text;
}

}  // namespace

CConsoleBuilder::CConsoleBuilder(std::string runtimePath, const CSoundOutput& sounds)
    : m_strRuntime(std::move(runtimePath)), m_sounds(sounds)
{
}

std::vector<BuildFailure> CConsoleBuilder::Build(const BuildLocation& location, ConsoleSettings& settings,
                                                 CResourceCatalog& catalog,
                                                 const std::vector<CConsoleFrame*>& frames) const
{
    location.StoreIn(settings);
    // Every file is written into the staging folder first; the console
    // there is not touched until all of them are whole.
    std::optional<CConsoleStaging> staging;
    try {
        staging.emplace(location.buildFolder);
    } catch (const CFileException& error) {
        return {{BuildStep::Archive, MessageFor(failure::CannotWrite{location.archivePath, error.Reason()})}};
    }
    const std::string& stage = staging->Folder();
    // The runtime's copy and the autorun files share nothing with the
    // archive and the data file (no program may take one of their names),
    // so they are written beside the archive, the long part. The frames
    // are only ever walked here, on the caller's thread.
    const std::vector<FontRequest> fonts = CConsoleFonts::Used(settings, frames);
    std::future<std::vector<BuildFailure>> program =
        std::async(std::launch::async, [this, &location, &stage, &fonts] {
            std::vector<BuildFailure> failures = CopyRuntime(location, stage);
            // The libraries go with the copy they were found for, the fonts
            // into the lib/ they make.
            if (failures.empty())
                failures = WriteBundle(location, stage);
            if (failures.empty())
                failures = WriteFonts(location, stage, fonts);
            if (failures.empty())
                failures = WriteAutorun(location, stage);
            return failures;
        });
    std::vector<BuildFailure> failures = WriteArchive(location, stage, settings, catalog, frames);
    // The data file is staged only once the archive it names is: a build
    // that fails anyway stops before it.
    if (failures.empty())
        failures = WriteDataFile(location, stage, settings, frames);
    std::vector<BuildFailure> more = program.get();
    // One cause (a full disk, a folder that cannot be written) fails every
    // step: the first failure is the one told.
    if (!failures.empty() || !more.empty())
        return {failures.empty() ? more.front() : failures.front()};
    try {
        // The program with its libraries first, then the data; the few
        // renames are the only moment a kill leaves a mix of two builds.
        staging->PutInPlace({CConsoleBundle::kFolder, "qt.conf", location.programName, FileName(location.archivePath),
                             FileName(location.dataFilePath), Text(strings::designer::kAutorunFileName),
                             kAutorunScriptName});
    } catch (const CFileException& error) {
        return {{BuildStep::Place, MessageFor(failure::CannotWrite{error.FileName(), error.Reason()})}};
    }
    return {};
}

std::vector<BuildFailure> CConsoleBuilder::WriteArchive(const BuildLocation& location, const std::string& stage,
                                                        const ConsoleSettings& settings, CResourceCatalog& catalog,
                                                        const std::vector<CConsoleFrame*>& frames) const
{
    const std::string staged = stage + FileName(location.archivePath);
    std::vector<Failure> written;
    try {
        written = CResourceArchive::WriteArchive(staged, catalog, settings, frames, m_sounds);
    } catch (CRecordTooLong& e) {
        e.SetFile(location.archivePath);
        return {{BuildStep::Archive, MessageFor(e.GetFailure())}};
    }
    std::vector<BuildFailure> failures;
    for (const Failure& failure : written)
        failures.push_back({BuildStep::Archive, ArchiveMessage(Placed(failure, staged, location.archivePath))});
    return failures;
}

BuildMessage CConsoleBuilder::ArchiveMessage(const Failure& failure)
{
    // The file the writer refused (a sound, a bitmap), or the archive it
    // could not write, with the system's reason.
    return MessageFor(failure);
}

BuildMessage CConsoleBuilder::BitmapMessage(const std::string& name)
{
    std::string reason = "not a bitmap a console can show";
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        reason = std::strerror(errno);
    else
        ::close(fd);
    return MessageFor(failure::BitmapNotLoaded{name, reason});
}

std::vector<BuildFailure> CConsoleBuilder::WriteDataFile(const BuildLocation& location, const std::string& stage,
                                                         const ConsoleSettings& settings,
                                                         const std::vector<CConsoleFrame*>& frames) const
{
    const std::string staged = stage + FileName(location.dataFilePath);
    try {
        CDocumentFormat::Write(staged, settings, frames);
        return {};
    } catch (const CFailureError& e) {
        return {{BuildStep::DataFile, MessageFor(Placed(e.GetFailure(), staged, location.dataFilePath))}};
    } catch (const std::bad_alloc&) {
    }
    return {{BuildStep::DataFile, MessageFor(failure::CannotWrite{location.dataFilePath})}};
}

std::vector<BuildFailure> CConsoleBuilder::CopyRuntime(const BuildLocation& location, const std::string& stage) const
{
    return WriteProgram(m_strRuntime, stage + location.programName, location.programFolder + location.programName);
}

std::vector<BuildFailure> CConsoleBuilder::WriteProgram(const std::string& runtimePath, const std::string& staged,
                                                        const std::string& target)
{
    const fs::path runtime(runtimePath);
    std::string folder = runtime.parent_path().string();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    const auto missing = [&](const std::string& reason) {
        return std::vector<BuildFailure>{{BuildStep::Program, {61287, {runtime.filename().string(), folder}, reason}}};
    };
    try {
        CFile source;
        if (!source.Open(runtimePath, CFile::Mode::Read))
            return missing(std::strerror(errno));
        struct stat st {};
        if (::fstat(source.NativeDescriptor(), &st) != 0 || !S_ISREG(st.st_mode))
            return missing("not a program file");
        if (IsElf(source)) {
            // The console's copy goes without the debug information, most of
            // the program's size; the runtime beside the designer keeps it.
            const ProgramRun run = ProgramRun::Of({"objcopy", "--strip-debug", runtimePath, staged});
            if (run.status != 0)
                return {{BuildStep::Program, {61420, {runtimePath}, "objcopy could not write " + target}}};
        } else {
            CSafeFileWriter out(staged);
            const std::uint64_t length = source.GetLength();
            if (source.CopyTo(out, 0, length) != length)
                return missing("the file changed while it was copied");
            out.Commit();
        }
        // The copy runs as the runtime does: its permissions go with it.
        SetMode(staged, st.st_mode & 07777);
        return {};
    } catch (const CBundleError&) {
        return {{BuildStep::Program, {61420, {runtimePath}, "objcopy (from binutils) is not installed"}}};
    } catch (const CFileException& error) {
        if (error.FileName() == runtimePath)
            return missing(error.Reason());
        return {{BuildStep::Program, MessageFor(failure::CannotWrite{target, error.Reason()})}};
    }
}

std::vector<BuildFailure> CConsoleBuilder::WriteBundle(const BuildLocation& location, const std::string& stage) const
{
    try {
        CBundleCache(m_strCache).WriteInto(m_strRuntime, m_strPlugins, stage, stage + location.programName);
        return {};
    } catch (const CBundleError& e) {
        return {{BuildStep::Bundle, {61381, {Placed(e.what(), stage, location.buildFolder)}}}};
    }
}

std::vector<BuildFailure> CConsoleBuilder::WriteFonts(const BuildLocation& location, const std::string& stage,
                                                      const std::vector<FontRequest>& fonts) const
{
    try {
        CConsoleFonts::For(fonts, m_strCache).WriteInto(stage);
        return {};
    } catch (const CBundleError& e) {
        return {{BuildStep::Fonts, {61392, {Placed(e.what(), stage, location.buildFolder)}}}};
    }
}

std::vector<BuildFailure> CConsoleBuilder::WriteAutorun(const BuildLocation& location, const std::string& stage) const
{
    std::string placed = location.buildFolder + Text(strings::designer::kAutorunFileName);
    try {
        WriteWhole(stage + Text(strings::designer::kAutorunFileName), AutorunText(location.programName));
        placed = location.buildFolder + kAutorunScriptName;
        const std::string script = stage + kAutorunScriptName;
        WriteWhole(script, AutorunScript(location.programName));
        SetMode(script, 0755);
        return {};
    } catch (const CFileException& error) {
        return {{BuildStep::Autoplay, MessageFor(failure::CannotWrite{placed, error.Reason()})}};
    }
}

std::string CConsoleBuilder::AutorunText(const std::string& programName)
{
    return Text(strings::designer::kAutorunSection) + "\r\n" +
           DesignerStrings().Format(strings::designer::kAutorunOpenLine, {programName}) + "\r\n" +
           DesignerStrings().Format(strings::designer::kAutorunIconLine, {programName}) + "\r\n";
}

std::string CConsoleBuilder::AutorunScript(const std::string& programName)
{
    const std::string program = ShellQuoted(programName);
    return "#!/bin/sh\n"
           "# Starts the console from the folder this script is in, where it\n"
           "# finds its data file and archive. No arguments: the player takes its\n"
           "# first one for the frame to show first.\n"
           "cd \"$(dirname \"$0\")\" || exit 1\n"
           "if [ -x ./" + program + " ]; then\n"
           "    exec ./" + program + "\n"
           "fi\n"
           "# A medium mounted without execute permission: no program or library\n"
           "# can be run from it, so a private copy of the program and its lib/\n"
           "# folder runs, still in this folder, and is removed when it ends.\n"
           "run=$(mktemp -d \"${TMPDIR:-/tmp}/console.XXXXXX\") || exit 1\n"
           "trap 'rm -rf \"$run\"' EXIT\n"
           "trap 'exit 129' HUP\n"
           "trap 'exit 130' INT\n"
           "trap 'exit 143' TERM\n"
           "cp ./" + program + " \"$run\"/ || exit 1\n"
           "if [ -d lib ]; then cp -R lib qt.conf \"$run\"/ || exit 1; fi\n"
           "chmod u+x \"$run\"/" + program + " || exit 1\n"
           "\"$run\"/" + program + "\n";
}

std::uintmax_t CConsoleBuilder::ConsoleSize(const BuildLocation& location)
{
    std::uintmax_t size = 0;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(location.buildFolder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file(error) && !it->is_symlink(error))
            size += it->file_size(error);
    return size;
}

}  // namespace designer
