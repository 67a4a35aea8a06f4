// Writes the fuzz seed corpus: the bitmap fixtures of the tests, valid and
// bent, one file each, into the folder named on the command line.

#include "BmpFixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace {

void Save(const std::filesystem::path& folder, const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(folder / (name + ".bmp"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_fuzz_seeds FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const auto base = [] {
        return BmpFixture::Indexed8(5, 3, GreyPalette(), [](int x, int y) { return std::uint8_t(x * 3 + y); });
    };
    const std::vector<std::pair<std::string, std::function<void(BmpFixture&)>>> variants = {
        {"info40", [](BmpFixture&) {}},
        {"core12", [](BmpFixture& f) { f.headerSize = 12; }},
        {"colors100", [](BmpFixture& f) { f.colorsUsed = 100; f.palette.resize(100); }},
        {"topdown", [](BmpFixture& f) { f.height = -3; }},
        {"rle8", [](BmpFixture& f) { f.compression = 1; }},
        {"fourbit", [](BmpFixture& f) { f.bitCount = 4; f.palette.resize(16); }},
        {"header124", [](BmpFixture& f) { f.headerSize = 124; }},
        {"gap", [](BmpFixture& f) { f.gapBeforeBits = 17; }},
        {"oversizepal", [](BmpFixture& f) { f.colorsUsed = 300; f.palette.resize(300); }},
        {"wide", [](BmpFixture& f) { f = BmpFixture::Indexed8(61, 2, GreyPalette(), [](int x, int) { return std::uint8_t(x); }); }},
    };
    for (const auto& [name, bend] : variants) {
        BmpFixture f = base();
        bend(f);
        Save(folder, name, f.Build());
    }
    return 0;
}
