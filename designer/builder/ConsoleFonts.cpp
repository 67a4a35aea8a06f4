/*
 * Finds the font files that a console's texts need on this machine and copies them into the
 * console's folder with their packages and licences. Texts become FontRequests, fontconfig
 * resolves each to a file and family, and For merges requests that end in the same file and asks
 * for the packages, remembering the answers in the cache folder. WriteInto then copies the files
 * and adds their lines to the libraries' list. It keeps the other lines of that list, so the
 * libraries have to be written before the fonts.
 */
#include "designer/builder/ConsoleFonts.h"

#include "designer/builder/BundleCache.h"
#include "designer/builder/BundleError.h"
#include "designer/builder/ConsoleBundle.h"
#include "designer/builder/PackageOwners.h"

#include "model/ConsoleFrame.h"
#include "model/ConsoleSettings.h"
#include "model/ObjectCodes.h"
#include "platform/core/StoredText.h"
#include "model/TextObject.h"

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <unistd.h>

namespace designer {

namespace {

namespace fs = std::filesystem;

// Where the packages of the font files found so far are kept, in the
// cache folder: "identity<TAB>package<TAB>version" a line.
const char kPackagesFile[] = "font-packages.tsv";

FontRequest RequestFor(const LOGFONT& font)
{
    // The face name may fill its array without a closing zero, so the length is bounded by the
    // array. A weight of 0 means unspecified in a LOGFONT and becomes 400, the normal weight, so
    // that it equals a request that says 400.
    return {StoredToUtf8(std::string(font.lfFaceName, strnlen(font.lfFaceName, sizeof font.lfFaceName))),
            font.lfWeight > 0 ? font.lfWeight : 400, font.lfItalic != 0};
}

// A file that cannot be opened gives an empty text; callers treat a list not yet there as an empty
// one.
std::string ReadWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Closes before testing the stream, because buffered text may fail to reach the disk only then.
void WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out)
        throw CBundleError("cannot write " + path.string());
}

struct Match {
    std::string file;
    std::string family;
};

// What fontconfig gives for request with this machine's configuration, as
// a program asking for that font would be given it.
Match Resolve(FcConfig* config, const FontRequest& request)
{
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), &FcPatternDestroy);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(request.face.c_str()));
    // fontconfig has a weight scale of its own, so the value is converted: 400 becomes 80
    // (regular) and 700 becomes 200 (bold).
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(request.weight));
    FcPatternAddInteger(pattern.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Both substitutions must come before FcFontMatch: the first applies the configuration's rules
    // and aliases, the second fills in what the pattern leaves open.
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> font(FcFontMatch(config, pattern.get(), &result),
                                                                      &FcPatternDestroy);
    Match match;
    // The string belongs to the font pattern, so it is copied into match before that pattern is
    // destroyed on return.
    FcChar8* value = nullptr;
    if (font && FcPatternGetString(font.get(), FC_FILE, 0, &value) == FcResultMatch)
        match.file = reinterpret_cast<const char*>(value);
    if (font && FcPatternGetString(font.get(), FC_FAMILY, 0, &value) == FcResultMatch)
        match.family = reinterpret_cast<const char*>(value);
    return match;
}

// The packages of files: those of files unchanged since they were asked
// about from the cache folder's list, the others from dpkg (and kept).
std::map<std::string, PackageOwner> PackagesOf(const std::set<std::string>& files, const std::string& cacheFolder)
{
    std::map<std::string, PackageOwner> known;  // identity -> owner
    const fs::path list = fs::path(cacheFolder) / kPackagesFile;
    if (!cacheFolder.empty()) {
        std::istringstream lines(ReadWhole(list));
        for (std::string line; std::getline(lines, line);) {
            // Split from the right, so a tab within the identity does no harm. A line with fewer
            // than two tabs is passed over, and its file is asked about again.
            const std::size_t version = line.rfind('\t');
            const std::size_t package = version == std::string::npos ? version : line.rfind('\t', version - 1);
            if (package != std::string::npos)
                known[line.substr(0, package)] = {line.substr(package + 1, version - package - 1),
                                                  line.substr(version + 1)};
        }
    }
    std::map<std::string, PackageOwner> owners;
    std::vector<std::string> unknown;
    for (const std::string& file : files) {
        // The file's present identity is the key, so an entry stored under an earlier identity is
        // not found and dpkg is asked anew.
        if (const auto found = known.find(CBundleCache::FileIdentity(file)); found != known.end())
            owners[file] = found->second;
        else
            unknown.push_back(file);
    }
    if (unknown.empty())
        return owners;
    const std::map<std::string, PackageOwner> asked = CPackageOwners::Of(unknown);
    for (const std::string& file : unknown) {
        const auto found = asked.find(file);
        // A file without a package is kept with an empty owner, so that later builds do not ask
        // about it again.
        owners[file] = found != asked.end() ? found->second : PackageOwner{};
        known[CBundleCache::FileIdentity(file)] = owners[file];
    }
    if (!cacheFolder.empty()) {
        // Written whole beside the list, then put in its place: a build
        // reading it at the same time sees the old list or the new one.
        std::string text;
        // Writes all known entries, not just this call's files, so fonts of other projects stay in
        // the list.
        for (const auto& [identity, owner] : known)
            text += identity + '\t' + owner.package + '\t' + owner.version + '\n';
        std::error_code error;
        fs::create_directories(cacheFolder, error);
        // The process id keeps two builds running at once from writing into the same part file.
        const fs::path part = list.string() + ".part-" + std::to_string(::getpid());
        try {
            WriteText(part, text);
            fs::rename(part, list);
        } catch (const std::exception&) {
            fs::remove(part, error);  // the next build asks dpkg again
        }
    }
    return owners;
}

}  // namespace

std::vector<FontRequest> CConsoleFonts::Used(const ConsoleSettings& settings, const std::vector<CConsoleFrame*>& frames)
{
    // The set drops repeated requests and sorts them, so the result does not depend on the order
    // of frames and objects.
    std::set<FontRequest> used;
    for (CConsoleFrame* frame : frames)
        for (CScreenObject* object : frame->Objects()) {
            if (object->GetType() != kTextObject)
                continue;
            used.insert(RequestOf(settings, *static_cast<CTextObject*>(object)));
        }
    // A text without a face is drawn in the machine's own default font.
    std::erase_if(used, [](const FontRequest& request) { return request.face.empty(); });
    return {used.begin(), used.end()};
}

// A text without a font of its own takes the console's default font. Used and the check before a
// build both come through here, so they ask for the same fonts.
FontRequest CConsoleFonts::RequestOf(const ConsoleSettings& settings, const CTextObject& text)
{
    const CFont* font = text.GetFont();
    return RequestFor(font ? font->GetLogFont() : settings.m_defaultFont);
}

// Gives one match per request in the same order, including those without a file, since the caller
// pairs them by index. Nothing is merged here, unlike in For.
std::vector<CConsoleFonts::FaceMatch> CConsoleFonts::Matches(const std::vector<FontRequest>& requests)
{
    std::vector<FaceMatch> matches;
    if (requests.empty())
        return matches;
    const std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcInitLoadConfigAndFonts(), &FcConfigDestroy);
    if (!config)
        throw CBundleError("fontconfig could not read this machine's font configuration");
    for (const FontRequest& request : requests) {
        const Match match = Resolve(config.get(), request);
        // A family without a file could not be carried, so it is cleared and both fields are empty
        // together.
        matches.push_back({match.file.empty() ? std::string() : match.family, match.file});
    }
    return matches;
}

// Carries each file once, however many requests lead to it, and notes the face of the first of
// them. An empty list returns before fontconfig is loaded.
CConsoleFonts CConsoleFonts::For(const std::vector<FontRequest>& requests, const std::string& cacheFolder)
{
    CConsoleFonts fonts;
    if (requests.empty())
        return fonts;
    const std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcInitLoadConfigAndFonts(), &FcConfigDestroy);
    if (!config)
        throw CBundleError("fontconfig could not read this machine's font configuration");
    std::map<std::string, BundledFont> bySource;
    std::set<std::string> targets;
    for (const FontRequest& request : requests) {
        const Match match = Resolve(config.get(), request);
        if (match.file.empty() || bySource.count(match.file))
            continue;  // no font at all here, or one file for several requests
        std::string target = fs::path(match.file).filename().string();
        // Files from different folders can share a name but land in one folder: a second
        // "Sans.ttf" becomes "2-Sans.ttf", a third "3-Sans.ttf".
        for (int n = 2; targets.count(target); ++n)
            target = std::to_string(n) + "-" + fs::path(match.file).filename().string();
        targets.insert(target);
        bySource[match.file] = {request.face, match.family, match.file, target, {}, {}};
    }
    std::set<std::string> files;
    for (const auto& [source, font] : bySource)
        files.insert(source);
    // Asked for all files at once, after the matching, so that one call covers those the cache
    // does not know.
    const std::map<std::string, PackageOwner> owners = PackagesOf(files, cacheFolder);
    // The map is ordered by source path, so the fonts and the lists written from them come out in
    // the same order for the same files.
    for (auto& [source, font] : bySource) {
        if (const auto owner = owners.find(source); owner != owners.end()) {
            font.package = owner->second.package;
            font.version = owner->second.version;
        }
        fonts.m_fonts.push_back(font);
    }
    return fonts;
}

std::string CConsoleFonts::ListText() const
{
    std::string text = "# face\tfamily\tfile\n";
    for (const BundledFont& font : m_fonts)
        text += font.face + '\t' + font.family + '\t' + font.target + '\n';
    return text;
}

void CConsoleFonts::WriteInto(const std::string& consoleFolder) const
{
    const fs::path lib = fs::path(consoleFolder) / CConsoleBundle::kFolder;
    const fs::path folder = fs::path(consoleFolder) / kFolder;
    // The last part of the fonts' folder with a slash marks their lines in the shared list. Lines
    // starting so are dropped below and written anew, so a repeated build does not list a font
    // twice.
    const std::string prefix = fs::path(kFolder).filename().string() + "/";
    // The list keeps the libraries' lines; the fonts' are this build's.
    std::string list;
    std::istringstream lines(ReadWhole(lib / CConsoleBundle::kListFile));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(prefix, 0) != 0)
            list += line + '\n';
    std::error_code error;
    if (m_fonts.empty()) {
        // Only what an earlier build carried goes; there may be no folder.
        fs::remove_all(folder, error);
        // Rewritten only where it exists, so a console without libraries and fonts does not gain a
        // list.
        if (fs::exists(lib / CConsoleBundle::kListFile, error))
            WriteText(lib / CConsoleBundle::kListFile, list);
        return;
    }
    try {
        // Emptied first, so that fonts the project no longer uses do not stay. Here a failure
        // throws and becomes a CBundleError.
        fs::remove_all(folder);
        // Without carried libraries there is no list yet, so the heading line has to come from
        // here.
        if (list.empty())
            list = CConsoleBundle::kListHeader;
        fs::create_directories(folder);
        fs::create_directories(lib / "licences");
        for (const BundledFont& font : m_fonts) {
            fs::copy_file(font.source, folder / font.target, fs::copy_options::overwrite_existing);
            // copy_file takes over the source's permissions; this makes the copy readable for all
            // and writable for its owner, whatever the source had.
            fs::permissions(folder / font.target, fs::perms(0644));
            // A dash stands for an unknown package or version, so no column of the line is empty.
            list += prefix + font.target + '\t' + (font.package.empty() ? "-" : font.package) + '\t' +
                    (font.version.empty() ? "-" : font.version) + '\t' + font.source + '\n';
            if (font.package.empty())
                continue;
            const std::string package = CPackageOwners::BaseName(font.package);
            const fs::path copyright = fs::path("/usr/share/doc") / package / "copyright";
            const fs::path licence = lib / "licences" / (package + ".copyright");
            // Several fonts, or a library and a font, can come from one package; its licence is
            // copied once, since copy_file fails on a file that exists.
            if (fs::exists(copyright) && !fs::exists(licence))
                fs::copy_file(copyright, licence);
        }
        WriteText(folder / kListFile, ListText());
        // Written after the copies, so the list does not name fonts whose copying failed.
        WriteText(lib / CConsoleBundle::kListFile, list);
    } catch (const fs::filesystem_error& error) {
        throw CBundleError(error.what());
    }
}

}  // namespace designer
