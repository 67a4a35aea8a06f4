#include "designer/builder/DiscImage.h"

#include "designer/builder/BundleError.h"
#include "designer/builder/ProgramRun.h"

#include "model/Failure.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace designer {

namespace fs = std::filesystem;

namespace {

// The build's callers see a failure of the one vocabulary, not the
// bundle's own error.
CFailureError NotWritten(const std::string& image, const std::string& reason)
{
    return CFailureError(failure::DiscImageNotWritten{image, reason}, reason);
}

}  // namespace

std::string CDiscImage::Label(const std::string& title)
{
    if (title.size() <= kLabelLength)
        return title;
    std::size_t end = kLabelLength;
    while (end > 0 && (static_cast<unsigned char>(title[end]) & 0xC0) == 0x80)
        --end;  // not inside a character
    return title.substr(0, end);
}

std::string CDiscImage::BesideFolder(const std::string& folder)
{
    std::string image = folder;
    while (image.size() > 1 && image.back() == '/')
        image.pop_back();
    return image + ".iso";
}

void CDiscImage::Write(const std::string& folder, const std::string& image, const std::string& label)
{
    std::error_code error;
    const fs::path source = fs::weakly_canonical(folder, error);
    const fs::path target = fs::weakly_canonical(image, error);
    const auto [end, rest] = std::mismatch(source.begin(), source.end(), target.begin(), target.end());
    if (end == source.end())
        throw NotWritten(image, "the disc image " + image + " cannot be inside the folder it is made of");
    // xorriso adds a session to an image that is there: a new one is made
    // from nothing beside it, and put in its place when whole.
    const std::string part = target.string() + ".part";
    fs::remove(part, error);
    std::vector<std::string> command{"xorriso", "-abort_on", "FAILURE", "-report_about", "FAILURE", "-outdev", part};
    if (!label.empty())  // else xorriso's own label
        command.insert(command.end(), {"-volid", Label(label)});
    command.insert(command.end(), {"-joliet", "on", "-rockridge", "on", "-map", source.string(), "/", "-commit"});
    ProgramRun run;
    try {
        run = ProgramRun::Of(command);
    } catch (const CBundleError& e) {
        throw NotWritten(image, e.what());  // no xorriso to start
    }
    if (run.status != 0) {
        fs::remove(part, error);
        throw NotWritten(image, "xorriso could not write the disc image " + image);
    }
    fs::rename(part, target, error);
    if (error)
        throw NotWritten(image, "cannot write " + image + ": " + error.message());
}

}  // namespace designer
