/*
 * Walks a console project before it is built and collects what would go wrong as a list of errors
 * and warnings, each with its place. Run hands the settings and frames to a CChecker, which goes
 * through the frames and their objects, checking files, jumps and link targets as it meets them.
 * Two checks wait for the whole project: which frames can be reached from the first one, and which
 * faces fontconfig finds for the texts. The findings gather in one list, which is split at the end
 * into errors and then warnings. Where and Line turn a finding into text.
 */
#include "designer/builder/ConsoleCheck.h"

#include "designer/builder/BundleError.h"
#include "designer/builder/ConsoleFonts.h"
#include "designer/builder/FailureMessage.h"

#include "model/ConsoleFrame.h"
#include "model/ConsoleSettings.h"
#include "imaging/Dib.h"
#include "model/ImageObject.h"
#include "model/LinkObject.h"
#include "model/TextObject.h"
#include "platform/audio/WaveImage.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

namespace designer {

namespace {

namespace fs = std::filesystem;

// The first frame of a project that never chose one (a new project's):
// the player then shows the first frame of the list, as for any number no
// frame has, and the project sheet shows that frame as chosen.
constexpr std::int32_t kListsFirst = 0;

// The longest piece of a text a line quotes of it.
constexpr std::size_t kTextShown = 24;

// Compares without regard to case, so a text asking for "arial" and a font named "Arial" count as
// one face. The bytes reach tolower as unsigned char because a negative value is undefined there,
// and UTF-8 names have bytes above 127.
bool SameFace(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

bool Intersect(const RECT& a, const RECT& b)
{
    // A text not yet measured has an empty rectangle: its corner counts.
    const auto ar = std::max(a.right, a.left + 1), ab = std::max(a.bottom, a.top + 1);
    const auto br = std::max(b.right, b.left + 1), bb = std::max(b.bottom, b.top + 1);
    // Right and bottom lie just outside a rectangle. An object starting at x 640 misses a frame
    // 640 wide (640 < 640 fails), while one at 639 without a width is taken as 639 to 640 and
    // still meets it.
    return a.left < br && b.left < ar && a.top < bb && b.top < ab;
}

// The state of one run. It holds the settings and frames by reference, so both must outlive it,
// and Run moves the findings out at the end, so an instance serves for one run.
class CChecker {
public:
    CChecker(const ConsoleSettings& settings, const std::vector<CConsoleFrame*>& frames, std::string mediumRoot)
        : m_settings(settings), m_frames(frames), m_strRoot(std::move(mediumRoot))
    {
    }

    std::vector<CheckProblem> Run()
    {
        // Collected before any link is looked at, because a jump may lead to a frame further down
        // the list.
        std::set<std::int32_t> numbers;
        for (CConsoleFrame* frame : m_frames)
            numbers.insert(frame->m_nNumber);
        if (m_settings.m_bStartupSound)
            CheckSound(Console("startup sound", m_settings.m_strStartupSound), m_settings.m_strStartupSound);
        // With frames numbered 1 and 2, a first frame of 5 is an error, while 0 passes as a
        // project that never chose one.
        if (!numbers.count(m_settings.m_nFirstFrame) && m_settings.m_nFirstFrame != kListsFirst)
            Add(true, CheckKind::NoSuchFrame, Console("first frame", {}), {61491, {std::int64_t(m_settings.m_nFirstFrame)}});
        // requests[t] and texts[t] belong to the same text: both grow together in the loop, and
        // CheckFaces pairs them by index.
        std::vector<FontRequest> requests;
        std::vector<CheckProblem> texts;
        for (std::size_t f = 0; f < m_frames.size(); ++f) {
            CConsoleFrame& frame = *m_frames[f];
            if (frame.m_bHasSound)
                CheckSound(At(int(f), -1, "sound", frame.m_strSound), frame.m_strSound);
            // Counts objects of all types, since a problem reports the place in the frame's whole
            // list and not the place among objects of its kind.
            int index = 0;
            for (CScreenObject* object : frame.Objects()) {
                const int i = index++;
                switch (object->GetType()) {
                case kTextObject: {
                    const auto& text = *static_cast<CTextObject*>(object);
                    std::string shown(text.GetText().substr(0, kTextShown));
                    texts.push_back(At(int(f), i, "text", shown));
                    requests.push_back(CConsoleFonts::RequestOf(m_settings, text));
                    break;
                }
                case kImageObject: {
                    const auto& image = *static_cast<CImageObject*>(object);
                    CheckBitmap(At(int(f), i, "image", image.GetImageName()), image.GetImageName());
                    if (image.HasHilite())
                        CheckBitmap(At(int(f), i, "image", image.GetHiliteName()), image.GetHiliteName());
                    break;
                }
                case kLinkObject: CheckLink(int(f), i, *static_cast<CLinkObject*>(object), numbers); break;
                }
                // Asked of links too, and in addition to what the switch found, so one object can
                // give several problems.
                if (Outside(*object->GetRect(), frame))
                    Add(false, CheckKind::OutsideFrame, At(int(f), i, KindName(*object), NameOf(*object)), {61493, {}});
            }
        }
        CheckReach();
        CheckFaces(requests, texts);
        // Stable, so that errors and warnings each keep the order they were added in: W1 E1 W2 E2
        // becomes E1 E2 W1 W2.
        std::stable_partition(m_problems.begin(), m_problems.end(), [](const CheckProblem& p) { return p.error; });
        return std::move(m_problems);
    }

private:
    CheckProblem Console(std::string kind, std::string name) const
    {
        CheckProblem p;
        p.objectKind = std::move(kind);
        p.objectName = std::move(name);
        return p;
    }

    // Gives only the place; Add sets the severity, kind and message. frame must be a valid index
    // into m_frames, while object may be -1 for the frame itself.
    CheckProblem At(int frame, int object, std::string kind, std::string name) const
    {
        CheckProblem p;
        p.frameIndex = frame;
        p.frameName = m_frames[std::size_t(frame)]->m_strName;
        p.frameNumber = m_frames[std::size_t(frame)]->m_nNumber;
        p.objectIndex = object;
        p.objectKind = std::move(kind);
        p.objectName = std::move(name);
        return p;
    }

    // Takes the place by value, so a caller can use one place for several problems, as CheckFile
    // does.
    void Add(bool error, CheckKind kind, CheckProblem where, BuildMessage message)
    {
        where.error = error;
        where.kind = kind;
        where.message = std::move(message);
        m_problems.push_back(std::move(where));
    }

    static std::string KindName(const CScreenObject& object)
    {
        switch (object.GetType()) {
        case kTextObject: return "text";
        case kImageObject: return "image";
        case kLinkObject: return "link";
        }
        return {};
    }

    static std::string NameOf(const CScreenObject& object)
    {
        if (object.GetType() == kTextObject)
            return std::string(static_cast<const CTextObject&>(object).GetText().substr(0, kTextShown));
        if (object.GetType() == kImageObject)
            return static_cast<const CImageObject&>(object).GetImageName();
        return {};
    }

    // True only when nothing of the object lies in the frame; one that sticks out partly is not
    // reported.
    static bool Outside(const RECT& r, const CConsoleFrame& frame)
    {
        return !Intersect(r, RECT{0, 0, frame.m_nWidth, frame.m_nHeight});
    }

    // What was found of a file: a console names the same few bitmaps and
    // sounds many times over, and each is read once.
    struct Verdict {
        // When this is set the other two stay empty, so a missing file gives one problem for each
        // place that names it.
        bool missing = false;
        std::optional<BuildMessage> unreadable;
        std::optional<std::string> megabytes;  // over kLargeFileBytes
    };

    // Loads the file with the image or sound class itself, so a file that exists but has unusable
    // content is found here. A file that is there can be both unreadable and large.
    static Verdict Examine(const std::string& name, bool sound)
    {
        Verdict verdict;
        std::error_code error;
        // An empty name, a folder and a path that cannot be looked up all count as missing. The
        // error_code overloads keep a failed lookup from throwing and ending the whole check.
        if (name.empty() || !fs::is_regular_file(name, error)) {
            verdict.missing = true;
            return verdict;
        }
        const std::uintmax_t size = fs::file_size(name, error);
        // Exactly 10485760 bytes is not yet large; 15728640 bytes is, and gives 15728640 / 1048576
        // = "15.0". Even the largest 64 bit size takes 17 characters here with its end, so 32 are
        // enough.
        if (!error && size > CConsoleCheck::kLargeFileBytes) {
            char megabytes[32];
            std::snprintf(megabytes, sizeof megabytes, "%.1f", double(size) / double(1 << 20));
            verdict.megabytes = megabytes;
        }
        if (sound) {
            CWaveImage wave;
            if (!wave.Load(name))
                verdict.unreadable = BuildMessage{61296, {name}};
        } else {
            CDib dib;
            std::optional<Failure> failure;
            // The loader can fail without giving a reason; the message is then the general one
            // with the file's name.
            if (!dib.LoadFromFile(name, &failure))
                verdict.unreadable = failure ? MessageFor(*failure) : MessageFor(failure::BitmapNotLoaded{name});
        }
        return verdict;
    }

    // Examines a file at its first use, but adds the problem for each place that names it: a
    // missing bitmap shown by five images gives five errors. The key holds the sound flag because
    // a path used both as a bitmap and as a sound needs a verdict from each loader.
    void CheckFile(const CheckProblem& where, const std::string& name, bool sound)
    {
        auto found = m_verdicts.find({name, sound});
        if (found == m_verdicts.end())
            found = m_verdicts.emplace(std::pair{name, sound}, Examine(name, sound)).first;
        const Verdict& verdict = found->second;
        if (verdict.missing)
            Add(true, CheckKind::MissingFile, where, {61490, {name}});
        if (verdict.unreadable)
            Add(true, CheckKind::UnreadableFile, where, *verdict.unreadable);
        if (verdict.megabytes)
            Add(false, CheckKind::LargeFile, where, {61498, {name, *verdict.megabytes}});
    }

    void CheckBitmap(const CheckProblem& where, const std::string& name) { CheckFile(where, name, false); }
    void CheckSound(const CheckProblem& where, const std::string& name) { CheckFile(where, name, true); }

    void CheckLink(int f, int i, const CLinkObject& link, const std::set<std::int32_t>& numbers)
    {
        const CConsoleFrame& frame = *m_frames[std::size_t(f)];
        // Commands without a frame or a target to look up fall to the default and get only the
        // checks after the switch.
        switch (link.m_nCommand) {
        case kJumpToFrame:
            if (!numbers.count(link.m_nFrame))
                Add(true, CheckKind::NoSuchFrame, At(f, i, "link", {}), {61491, {std::int64_t(link.m_nFrame)}});
            break;
        case kLaunchApplication:
        case kOpenDocument:
        case kExploreFolder: {
            const std::string path = CConsoleCheck::OnMedium(link.m_strTarget, m_strRoot);
            std::error_code error;
            const fs::file_status status = fs::status(path, error);
            // An explored target must be a folder and a launched one a regular file, while a
            // document to open may be either. fs::status follows symbolic links and reports a
            // missing path as not found, for which all three tests are false.
            const bool there = link.m_nCommand == kExploreFolder  ? fs::is_directory(status)
                               : link.m_nCommand == kOpenDocument ? fs::exists(status)
                                                                  : fs::is_regular_file(status);
            if (!there)
                Add(true, CheckKind::TargetNotOnMedium, At(f, i, "link", link.m_strTarget), {61492, {path}});
            break;
        }
        default: break;
        }
        // A sound's name counts only while its flag is set, so a name left behind by a sound
        // switched off gives no error. With the flag set, an empty name is a missing file.
        if (link.m_bHasOverSound)
            CheckSound(At(f, i, "link", link.m_strOverSound), link.m_strOverSound);
        if (link.m_bHasClickSound)
            CheckSound(At(f, i, "link", link.m_strClickSound), link.m_strClickSound);
        const RECT& area = *link.GetRect();
        // Any overlap is enough, even a single pixel, by the same rule as for objects outside
        // their frame.
        const bool overSomething = std::any_of(frame.ShownObjects().begin(), frame.ShownObjects().end(),
                                               [&](const CScreenObject* shown) { return Intersect(area, *shown->GetRect()); });
        if (!overSomething)
            Add(false, CheckKind::LinkOverNothing, At(f, i, "link", link.m_strTarget), {61497, {}});
    }

    // The frames the first one leads to through its jumps, and theirs.
    void CheckReach()
    {
        // A number may belong to several frames, so each keeps a list of places. With frames
        // numbered 1, 2, 2, a jump to 2 reaches both of the latter and neither is warned about.
        std::map<std::int32_t, std::vector<std::size_t>> byNumber;
        for (std::size_t f = 0; f < m_frames.size(); ++f)
            byNumber[m_frames[f]->m_nNumber].push_back(f);
        std::vector<std::size_t> next;
        // Looked up by number before falling back to the head of the list, so a frame really
        // numbered 0 is the start when 0 is set.
        if (const auto first = byNumber.find(m_settings.m_nFirstFrame); first != byNumber.end())
            next = first->second;
        else if (m_settings.m_nFirstFrame == kListsFirst && !m_frames.empty())
            next = {0};
        else
            return;  // that is an error of its own
        std::vector<bool> reached(m_frames.size(), false);
        for (std::size_t f : next)
            reached[f] = true;
        // next is a stack of frames whose links are still to be followed. A frame is marked when
        // it is pushed, so it enters once at most and jumps in a circle (1 to 2, 2 to 1) come to
        // an end.
        while (!next.empty()) {
            const std::size_t f = next.back();
            next.pop_back();
            for (const CLinkObject* link : m_frames[f]->Links()) {
                if (link->m_nCommand != kJumpToFrame)
                    continue;
                const auto to = byNumber.find(link->m_nFrame);
                // A jump to no frame leads nowhere here; CheckLink has already reported it.
                if (to == byNumber.end())
                    continue;
                for (std::size_t t : to->second)
                    if (!reached[t]) {
                        reached[t] = true;
                        next.push_back(t);
                    }
            }
        }
        for (std::size_t f = 0; f < m_frames.size(); ++f)
            if (!reached[f])
                Add(false, CheckKind::Unreached, At(int(f), -1, {}, {}), {61494, {}});
    }

    // Each text's face as fontconfig resolves it here: itself, a
    // substitute the build carries in its place, or nothing at all.
    void CheckFaces(const std::vector<FontRequest>& requests, const std::vector<CheckProblem>& texts)
    {
        // Thousands of texts ask for a few fonts: each is matched once.
        const std::set<FontRequest> distinct(requests.begin(), requests.end());
        // Matches answers in the order of this list, one match per request, which is what lets the
        // results be paired by index below.
        const std::vector<FontRequest> asked(distinct.begin(), distinct.end());
        std::vector<CConsoleFonts::FaceMatch> matches;
        try {
            matches = CConsoleFonts::Matches(asked);
        } catch (const CBundleError&) {
            // An unreadable font configuration does not end the check: with empty matches, each
            // text that names a face gets the warning that nothing matches it.
            matches.assign(asked.size(), {});  // no font can be found: none is carried
        }
        std::map<FontRequest, CConsoleFonts::FaceMatch> matched;
        for (std::size_t i = 0; i < asked.size(); ++i)
            matched[asked[i]] = matches[i];
        // Goes over all the texts again, not the distinct requests, so that each text with a
        // missing face is reported at its own place.
        for (std::size_t t = 0; t < requests.size(); ++t) {
            const FontRequest& request = requests[t];
            if (request.face.empty())
                continue;  // drawn in the machine's own default font
            const CConsoleFonts::FaceMatch& match = matched[request];
            // An empty file has to be tested first: its family is empty too and would otherwise be
            // reported as a substitute without a name.
            if (match.file.empty())
                Add(false, CheckKind::FaceNowhere, texts[t], {61496, {request.face}});
            else if (!SameFace(match.family, request.face))
                Add(false, CheckKind::FaceSubstituted, texts[t], {61495, {request.face, match.family}});
        }
    }

    const ConsoleSettings& m_settings;
    const std::vector<CConsoleFrame*>& m_frames;
    const std::string m_strRoot;
    std::vector<CheckProblem> m_problems;
    std::map<std::pair<std::string, bool>, Verdict> m_verdicts;  // by name, and whether a sound
};

std::string Quoted(const std::string& text)
{
    return '"' + text + '"';
}

}  // namespace

// Makes a new checker for each call, so the remembered verdicts last for one run and a file
// replaced in between is read again.
std::vector<CheckProblem> CConsoleCheck::Run(const ConsoleSettings& settings, const std::vector<CConsoleFrame*>& frames,
                                             const std::string& mediumRoot)
{
    return CChecker(settings, frames, mediumRoot).Run();
}

// Warnings alone give false, as does an empty list.
bool CConsoleCheck::HasErrors(const std::vector<CheckProblem>& problems)
{
    return std::any_of(problems.begin(), problems.end(), [](const CheckProblem& p) { return p.error; });
}

// Builds the place from the parts that are set. A frame index of -1 leaves out the frame, and an
// empty kind leaves out the object, so an unreached frame is just: frame "Main" (1).
std::string CConsoleCheck::Where(const CheckProblem& p)
{
    std::string where;
    if (p.frameIndex >= 0)
        where = "frame " + Quoted(p.frameName) + " (" + std::to_string(p.frameNumber) + ")";
    if (!p.objectKind.empty()) {
        if (!where.empty())
            where += ", ";
        where += p.objectKind;
        // Places count from 0 in the list but from 1 in the text, so index 1 is shown as "image
        // 2". A frame's own sound has index -1 and gets no number.
        if (p.objectIndex >= 0)
            where += " " + std::to_string(p.objectIndex + 1);
        if (!p.objectName.empty())
            where += " " + Quoted(p.objectName);
    }
    return where;
}

std::string CConsoleCheck::Line(const CheckProblem& p)
{
    std::string text = p.message.Text();
    std::replace(text.begin(), text.end(), '\n', ' ');  // one line a problem
    return std::string(p.error ? "error: " : "warning: ") + Where(p) + ": " + text;
}

std::string CConsoleCheck::OnMedium(const std::string& stored, const std::string& mediumRoot)
{
    // As the player takes it: "C:\..." and an absolute path keep their
    // place, anything else is from the medium's root; a leading "\" goes,
    // and backslashes are slashes.
    std::string target = stored;
    const bool hasDrive = target.size() >= 3 && (target[1] == ':' || target[2] == '\\');
    const bool absolute = !target.empty() && target[0] == '/';
    // Done after the test for an absolute path, so the rest still goes below the root:
    // "\docs\a.pdf" with the root "/media/cd" becomes "/media/cd/docs/a.pdf".
    if (!target.empty() && target[0] == '\\')
        target.erase(0, 1);
    // An empty root gets no slash, since that would turn a relative target into one from the top
    // of the file system.
    std::string root = mediumRoot;
    if (!root.empty() && root.back() != '/')
        root += '/';
    if (!hasDrive && !absolute)
        target = root + target;
    std::replace(target.begin(), target.end(), '\\', '/');
    return target;
}

}  // namespace designer
