// The one table the bench prints: a row per figure (what, measured, against what in the same run,
// their ratio, the goal), and notes on anything that went wrong, printed under it.
#pragma once

#include <string>

// ratio NaN prints as "-".
void AddRow(const std::string& figure, const std::string& measured, const std::string& against, double ratio,
            const std::string& goal);
void AddNote(const std::string& note);
// The table as Markdown on stdout, the notes under it.
void PrintTable();

// value formatted with a printf format holding one double conversion.
std::string Fmt(const char* format, double value);
// "1.234 % of a core", or "n/a" when ns is unknown.
std::string CoreText(long long ns, double seconds);
