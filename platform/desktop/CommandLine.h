#pragma once

#include <string>
#include <vector>

// Splits a command line written for Windows into its arguments, the way the
// Microsoft C runtime (2008 and later) builds argv, so that a link written
// for the Windows player starts the same program with the same arguments:
//
//  - arguments are separated by runs of spaces and tabs (nothing else);
//  - a double quote starts or ends a quoted part, in which spaces and tabs
//    are literal; a quoted part may sit anywhere inside an argument;
//  - 2n backslashes and a quote give n backslashes, and the quote starts or
//    ends a quoted part; 2n+1 backslashes and a quote give n backslashes and
//    a literal quote; backslashes before anything else are literal;
//  - inside a quoted part, two quotes ("") give one literal quote and the
//    quoted part goes on. This is the rule of the 2008 and later runtimes;
//    the older ones and CommandLineToArgvW end the quoted part there, which
//    shows only when more follows ("a""b c" is one argument here);
//  - an argument is there as soon as anything of it is, so "" alone is an
//    empty argument; a quote left open runs to the end of the line.
//
// The program name follows the same rules as the other arguments. (The
// runtime reads it without backslash rules, because a Windows path holds no
// quote; the two readings differ only for names that hold one.)
class CCommandLine {
public:
    static std::vector<std::string> Split(const std::string& commandLine);
};
