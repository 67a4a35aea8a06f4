#include "platform/desktop/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SplitCase {
    const char* what;
    std::string line;
    std::vector<std::string> arguments;
};

void ExpectSplits(const std::vector<SplitCase>& cases)
{
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": [" + c.line + "]");
        EXPECT_EQ(CCommandLine::Split(c.line), c.arguments);
    }
}

// The examples of Microsoft's "Parsing C command-line arguments".
TEST(CommandLineTest, MicrosoftExamples)
{
    ExpectSplits({
        {"quoted first", R"("abc" d e)", {"abc", "d", "e"}},
        {"quoted spaces", R"("a b c" d e)", {"a b c", "d", "e"}},
        {"escaped quote, halved backslashes", R"("ab\"c" "\\" d)", {R"(ab"c)", R"(\)", "d"}},
        {"backslashes before a letter", R"(a\\\b d"e f"g h)", {R"(a\\\b)", "de fg", "h"}},
        {"two backslashes before b", R"(a\\b d"e f"g h)", {R"(a\\b)", "de fg", "h"}},
        {"odd backslashes and a quote", R"(a\\\"b c d)", {R"(a\"b)", "c", "d"}},
        {"even backslashes and a quote", R"(a\\\\"b c" d e)", {R"(a\\b c)", "d", "e"}},
        // The 2008 and later runtimes keep the quoted part open after "";
        // the older ones (and a 2023 revision of that page) give ab" c d.
        {"doubled quote in a quoted part", R"(a"b"" c d)", {R"(ab" c d)"}},
    });
}

TEST(CommandLineTest, SeparatorsAndEmptyArguments)
{
    ExpectSplits({
        {"empty line", "", {}},
        {"only blanks", " \t  \t", {}},
        {"single word", "setup", {"setup"}},
        {"runs of blanks", "  a \t\t b  ", {"a", "b"}},
        {"tab separates", "a\tb", {"a", "b"}},
        {"newline does not separate", "a\nb", {"a\nb"}},
        {"empty quoted argument", R"("")", {""}},
        {"two empty arguments", R"("" "")", {"", ""}},
        {"empty argument between others", R"(a "" b)", {"a", "", "b"}},
        {"quoted tab", "\"a\tb\"", {"a\tb"}},
        {"quoted part inside a word", R"(pre"fix suf"fix)", {"prefix suffix"}},
        {"unclosed quote runs to the end", R"(a "b c  )", {"a", "b c  "}},
    });
}

TEST(CommandLineTest, Backslashes)
{
    ExpectSplits({
        {"single backslash", R"(a\b)", {R"(a\b)"}},
        {"network path", R"(\\server\share\setup.exe)", {R"(\\server\share\setup.exe)"}},
        {"trailing backslash", R"(C:\dir\ x)", {R"(C:\dir\)", "x"}},
        {"trailing backslash at the end", R"(C:\dir\)", {R"(C:\dir\)"}},
        {"quoted folder with doubled final backslash", R"("C:\my dir\\" x)", {R"(C:\my dir\)", "x"}},
        // The classic trap: \" inside quotes is a literal quote, so the
        // quoted part goes on to the end.
        {"quoted folder with single final backslash", R"("C:\my dir\" x)", {R"(C:\my dir" x)"}},
        {"escaped quote alone", R"(\")", {R"(")"}},
        {"three backslashes and a quote", R"(\\\"a)", {R"(\"a)"}},
        {"four backslashes and a quote open a part", R"(\\\\"a b")", {R"(\\a b)"}},
        {"two backslashes then a quoted part", R"(\\"a b")", {R"(\a b)"}},
        {"escaped quote does not open a part", R"(\"a b)", {R"("a)", "b"}},
    });
}

TEST(CommandLineTest, DoubledQuotes)
{
    ExpectSplits({
        {"pair inside a quoted part", R"("a""b")", {R"(a"b)"}},
        {"quoted part goes on after a pair", R"("a""b c" d)", {R"(a"b c)", "d"}},
        {"three quotes", R"(""")", {R"(")"}},
        {"four quotes", R"("""")", {R"(")"}},
        {"pair outside quotes opens and closes", R"(a""b)", {"ab"}},
        {"pair then a closing quote", R"("a"""b")", {R"(a"b)"}},
        {"two pairs", R"("a""""b")", {R"(a""b)"}},
        {"escaped quote then a closing one", R"("a\"" b)", {R"(a")", "b"}},
        {"even backslashes before a pair", R"("a\\""b")", {R"(a\"b)"}},
    });
}

TEST(CommandLineTest, NothingElseIsSpecial)
{
    ExpectSplits({
        {"shell characters", R"(a;b $(rm x) `id` * ? | && > < ~ $HOME)",
         {"a;b", "$(rm", "x)", "`id`", "*", "?", "|", "&&", ">", "<", "~", "$HOME"}},
        {"single quotes", R"('a b')", {"'a", "b'"}},
        {"caret", R"(a^ b^"c d")", {"a^", "b^c d"}},
        {"percent", R"(%TEMP%\x)", {R"(%TEMP%\x)"}},
        {"program path and switches", R"("C:\Program Files\Setup\setup.exe" /S /D=C:\x)",
         {R"(C:\Program Files\Setup\setup.exe)", "/S", R"(/D=C:\x)"}},
        {"UTF-8 bytes pass", "caf\xc3\xa9 \"\xc3\xa9t\xc3\xa9 1\"", {"caf\xc3\xa9", "\xc3\xa9t\xc3\xa9 1"}},
    });
}

}  // namespace
