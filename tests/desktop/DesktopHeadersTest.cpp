// The desktop layer's headers name no window-system or toolkit type, so the
// player's shared code may include them without X11 or Qt; only its sources
// use Xlib.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(DesktopHeadersTest, IncludeNoWindowSystemHeaders)
{
    const std::regex forbidden(R"(^\s*#\s*include\s*[<"](X11/|Q[A-Za-z]|qt|SDL))");
    int headers = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(DESKTOP_SOURCE_DIR)) {
        if (entry.path().extension() != ".h")
            continue;
        ++headers;
        std::ifstream in(entry.path());
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            EXPECT_FALSE(std::regex_search(line, forbidden)) << entry.path().filename().string() << ":" << number
                                                             << ": " << line;
        }
    }
    EXPECT_GE(headers, 6);
}

}  // namespace
