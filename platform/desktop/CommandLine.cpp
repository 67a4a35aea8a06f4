#include "platform/desktop/CommandLine.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Reads the argument that starts at pos (which is not blank) and leaves pos
// on the blank that ends it, or at the end of the line.
std::string ReadArgument(const std::string& line, std::size_t& pos)
{
    std::string argument;
    bool bQuoted = false;
    while (pos < line.size()) {
        std::size_t backslashes = 0;
        while (pos < line.size() && line[pos] == '\\') {
            ++backslashes;
            ++pos;
        }
        if (pos < line.size() && line[pos] == '"') {
            argument.append(backslashes / 2, '\\');
            if (backslashes % 2 == 1 || (bQuoted && pos + 1 < line.size() && line[pos + 1] == '"')) {
                argument += '"';
                pos += backslashes % 2 == 1 ? 1 : 2;
            } else {
                bQuoted = !bQuoted;
                ++pos;
            }
            continue;
        }
        argument.append(backslashes, '\\');
        if (pos == line.size() || (!bQuoted && IsBlank(line[pos])))
            break;
        argument += line[pos++];
    }
    return argument;
}

}  // namespace

std::vector<std::string> CCommandLine::Split(const std::string& commandLine)
{
    std::vector<std::string> arguments;
    std::size_t pos = 0;
    for (;;) {
        while (pos < commandLine.size() && IsBlank(commandLine[pos]))
            ++pos;
        if (pos == commandLine.size())
            return arguments;
        arguments.push_back(ReadArgument(commandLine, pos));
    }
}
