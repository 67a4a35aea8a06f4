/*
 * Writes a complete console: archive, data file, a copy of the runtime, its libraries and fonts,
 * and the autorun files. Build puts the paths into the settings, then runs two lines of work at
 * once: the archive and data file on the caller's thread, the program and what goes with it on a
 * second one. Each step catches the failures it expects and returns them as BuildFailure values,
 * so one failed step does not stop the independent ones. An empty result means that no step
 * reported a failure.
 */
#include "designer/build/ConsoleBuilder.h"

#include "designer/build/BundleCache.h"
#include "designer/build/BundleError.h"
#include "designer/build/ConsoleBundle.h"
#include "designer/build/FailureMessage.h"

#include "ConsoleSettings.h"
#include "DocumentFormat.h"
#include "File.h"
#include "FileException.h"
#include "FormatError.h"
#include "RecordTooLong.h"
#include "ResourceArchive.h"
#include "SafeFileWriter.h"
#include "StringTables.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <future>
#include <new>
#include <sys/stat.h>
#include <utility>

namespace designer {

namespace {

const std::string& Text(int id)
{
    return DesignerStrings().Text(id);
}

// The system's error number behind a file failure, for the one message
// that shows a number; the file layer keeps only its text.
std::int64_t ErrorNumber(const CFileException& error)
{
    // Reason() is compared with the system's text for 1 to 255, and the first match wins. A reason
    // worded by this program, such as "not a program file", matches none and ends as EIO.
    for (int number = 1; number < 256; ++number)
        if (error.Reason() == std::strerror(number))
            return number;
    return EIO;
}

void WriteWhole(const std::string& path, const std::string& text)
{
    CSafeFileWriter out(path);
    out.Write(text.data(), text.size());
    // Commit comes last, so a Write that throws never reaches it.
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
    // Inside single quotes the shell takes every character literally except the quote itself. That
    // one closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (char c : name)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

CConsoleBuilder::CConsoleBuilder(std::string runtimePath) : m_strRuntime(std::move(runtimePath)) {}

std::vector<BuildFailure> CConsoleBuilder::Build(const BuildLocation& location, ConsoleSettings& settings,
                                                 CResourceCatalog& catalog,
                                                 const std::vector<CConsoleFrame*>& frames) const
{
    // Stored before any step runs, because WriteArchive and WriteDataFile take their paths from
    // settings and not from location.
    location.StoreIn(settings);
    std::vector<BuildFailure> failures;
    const auto add = [&failures](const std::vector<BuildFailure>& more) {
        failures.insert(failures.end(), more.begin(), more.end());
    };
    // The runtime's copy and the autorun files share nothing with the
    // archive and the data file (no program may take one of their names),
    // so they are written beside the archive, the long part; what failed
    // is still told in the order of the steps. The frames are only ever
    // walked here, on the caller's thread.
    const std::vector<FontRequest> fonts = CConsoleFonts::Used(settings, frames);
    // The task holds references to location and fonts. A future from std::async waits for its task
    // when destroyed, so both outlive the task even if a step below throws. Nothing in the task
    // touches settings, catalog or frames, which the caller's thread is using meanwhile.
    std::future<std::vector<BuildFailure>> program = std::async(std::launch::async, [this, &location, &fonts] {
        std::vector<BuildFailure> failures = CopyRuntime(location);
        // The libraries go with the copy they were found for.
        if (failures.empty())
            failures = WriteBundle(location);
        // After the libraries, which make lib/ anew.
        for (const std::vector<BuildFailure>& more : {WriteFonts(location, fonts), WriteAutorun(location)})
            failures.insert(failures.end(), more.begin(), more.end());
        return failures;
    });
    add(WriteArchive(settings, catalog, frames));
    add(WriteDataFile(settings, frames));
    // get() waits for the second thread and rethrows what escaped it. Called last, it puts the
    // program's failures after those of the archive and the data file.
    add(program.get());
    return failures;
}

std::vector<BuildFailure> CConsoleBuilder::WriteArchive(const ConsoleSettings& settings, CResourceCatalog& catalog,
                                                        const std::vector<CConsoleFrame*>& frames) const
{
    std::vector<Failure> written;
    try {
        // Failures the writer can carry on from come back as a list; a record that is too long
        // arrives as an exception instead and becomes the single failure of this step.
        written = CResourceArchive::WriteArchive(settings.m_strArchivePath, catalog, settings, frames);
    } catch (CRecordTooLong& e) {
        // The archive's path is put into the failure before MessageFor turns it into text, hence
        // the catch by non-const reference.
        e.SetFile(settings.m_strArchivePath);
        return {{BuildStep::Archive, MessageFor(e.GetFailure())}};
    }
    std::vector<BuildFailure> failures;
    for (const Failure& failure : written)
        failures.push_back({BuildStep::Archive, ArchiveMessage(failure)});
    return failures;
}

BuildMessage CConsoleBuilder::ArchiveMessage(const Failure& failure)
{
    // The wave file the writer could not read; every failure ends with the
    // message of the failed archive.
    if (failure.kind == FailureKind::WaveUnreadable)
        return {61296, {failure.inserts.at(0)}};
    return {61308, {}};
}

std::vector<BuildFailure> CConsoleBuilder::WriteDataFile(const ConsoleSettings& settings,
                                                         const std::vector<CConsoleFrame*>& frames) const
{
    // A record that is too long keeps its own message. The two empty handlers fall through to the
    // common return, which names the data file as not writable; exceptions of other types pass on
    // to the caller.
    try {
        CDocumentFormat::Write(settings.m_strDataFilePath, settings, frames);
        return {};
    } catch (const CRecordTooLong& e) {
        return {{BuildStep::DataFile, MessageFor(e.GetFailure())}};
    } catch (const CFailureError&) {
    } catch (const std::bad_alloc&) {
    }
    // Whatever else went wrong, the data file was not saved.
    return {{BuildStep::DataFile, MessageFor({FailureKind::CannotWrite, {settings.m_strDataFilePath}})}};
}

std::vector<BuildFailure> CConsoleBuilder::CopyRuntime(const BuildLocation& location) const
{
    const std::string target = location.programFolder + location.programName;
    try {
        CFile source(m_strRuntime, CFile::Mode::Read);
        // The check and the mode come from the open descriptor, not from the path, so they
        // describe the very file being copied even if the path is replaced meanwhile. Anything but
        // a regular file, such as a folder, is refused.
        struct stat st {};
        if (::fstat(source.NativeDescriptor(), &st) != 0 || !S_ISREG(st.st_mode))
            throw CFileException(m_strRuntime, "not a program file");
        CSafeFileWriter out(target);
        const std::uint64_t length = source.GetLength();
        // The length is taken once before the copy. A shorter result throws before Commit, so a
        // partial runtime is not committed as the program.
        if (source.CopyTo(out, 0, length) != length)
            throw CFileException(m_strRuntime, "the file changed while it was copied");
        out.Commit();
        // The copy runs as the runtime does: its permissions go with it.
        SetMode(target, st.st_mode & 07777);
        return {};
    } catch (const CFileException&) {
    }
    // Every file failure above, in reading or in writing, ends in the same message, which names
    // the runtime and its folder: /opt/app/omdev.bin gives "omdev.bin" and "/opt/app/". The check
    // keeps a root folder from becoming "//".
    const std::filesystem::path runtime(m_strRuntime);
    std::string folder = runtime.parent_path().string();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return {{BuildStep::Program, {61287, {runtime.filename().string(), folder}}}};
}

std::vector<BuildFailure> CConsoleBuilder::WriteBundle(const BuildLocation& location) const
{
    // Works on the program CopyRuntime has just written, so Build calls it only when that copy
    // succeeded.
    try {
        CBundleCache(m_strCache).WriteInto(m_strRuntime, m_strPlugins, location.programFolder,
                                           location.programFolder + location.programName);
        return {};
    } catch (const CBundleError& e) {
        return {{BuildStep::Bundle, {61381, {std::string(e.what())}}}};
    }
}

std::vector<BuildFailure> CConsoleBuilder::WriteFonts(const BuildLocation& location,
                                                      const std::vector<FontRequest>& fonts) const
{
    // Build calls this even when the runtime's copy failed, so font failures are told in the same
    // run.
    try {
        CConsoleFonts::For(fonts, m_strCache).WriteInto(location.programFolder);
        return {};
    } catch (const CBundleError& e) {
        return {{BuildStep::Fonts, {61392, {std::string(e.what())}}}};
    }
}

std::vector<BuildFailure> CConsoleBuilder::WriteAutorun(const BuildLocation& location) const
{
    try {
        // The two files share one try block: if the text file fails, the script is not attempted,
        // and one failure stands for both.
        WriteWhole(location.buildFolder + Text(61299), AutorunText(location.programName));
        const std::string script = location.buildFolder + kAutorunScriptName;
        WriteWhole(script, AutorunScript(location.programName));
        SetMode(script, 0755);
        return {};
    } catch (const CFileException& error) {
        return {{BuildStep::Autoplay, {61300, {ErrorNumber(error)}}}};
    }
}

std::string CConsoleBuilder::AutorunText(const std::string& programName)
{
    // Three lines, each ended with CR LF, the last two with the program's name filled in.
    return Text(61301) + "\r\n" + DesignerStrings().Format(61297, {programName}) + "\r\n" +
           DesignerStrings().Format(61298, {programName}) + "\r\n";
}

std::string CConsoleBuilder::AutorunScript(const std::string& programName)
{
    const std::string program = ShellQuoted(programName);
    // The "./" before the quoted name keeps the shell from searching PATH and keeps a leading dash
    // from being read as an option. The signal traps exit with 128 plus the signal number (1, 2
    // and 15 give 129, 130 and 143), and that exit runs the EXIT trap, which removes the private
    // copy. The last line must not use exec: the shell has to outlive the program to clean up.
    return "#!/bin/sh\n"
           "# Starts the console from the folder this script is in, where it\n"
           "# finds its data file and archive.\n"
           "cd \"$(dirname \"$0\")\" || exit 1\n"
           "if [ -x ./" + program + " ]; then\n"
           "    exec ./" + program + " /UPDATE\n"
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
           "\"$run\"/" + program + " /UPDATE\n";
}

std::uintmax_t CConsoleBuilder::ConsoleSize(const BuildLocation& location)
{
    std::uintmax_t size = 0;
    std::error_code error;
    // The walk ends at the first error the iterator reports and keeps the sum so far; a folder
    // that cannot be opened gives 0. Links are left out because is_regular_file follows them,
    // which would count a library once for itself and again for each link to it.
    for (auto it = std::filesystem::recursive_directory_iterator(location.buildFolder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file(error) && !it->is_symlink(error))
            size += it->file_size(error);
    return size;
}

}  // namespace designer
